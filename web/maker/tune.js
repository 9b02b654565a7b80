// The tune: a module of one's own, checked as --tune checks it, or the built-in one (the
// shelf's tunes are chosen in shelf.js).
import {t} from '../i18n.js';
import {$, program, state, verdict, withBytes} from './page.js';
import {showTuneChoice} from './shelf.js';
import {checkText} from './words.js';

const kLargestTune = 65536;

export async function chooseTune() {
  const file = $('tune').files[0];
  if (!file) return;
  const bytes = new Uint8Array(file.size <= kLargestTune ? await file.arrayBuffer() : 0);
  const problem =
    file.size > kLargestTune
      ? t('tune.tooLarge')
      : program.UTF8ToString(withBytes(bytes, (p, n) => program._vesna_check_tune(p, n)));
  if (problem !== '') {
    useBuiltinTune();
    verdict('tune-verdict', t('tune.refused', {name: file.name, why: problem}), false);
    return;
  }
  state.tune = bytes;
  state.tuneName = file.name;
  showTuneChoice(true);
  $('builtin-tune').hidden = false;
  verdict('tune-verdict', t('tune.ready', {name: file.name}), true);
  checkText();
}

export function useBuiltinTune() {
  state.tune = null;
  showTuneChoice(false);
  $('tune').value = '';
  $('builtin-tune').hidden = true;
  verdict('tune-verdict', '', true);
  checkText();
}

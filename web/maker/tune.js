// The tune: a module of one's own, checked as --tune checks it, or the built-in one.
import {$, program, state, verdict, withBytes} from './page.js';
import {checkText} from './words.js';

const kLargestTune = 65536;

export async function chooseTune() {
  const file = $('tune').files[0];
  if (!file) return;
  const bytes = new Uint8Array(file.size <= kLargestTune ? await file.arrayBuffer() : 0);
  const problem =
    file.size > kLargestTune
      ? 'it is too large for a module'
      : program.UTF8ToString(withBytes(bytes, (p, n) => program._vesna_check_tune(p, n)));
  if (problem !== '') {
    useBuiltinTune();
    verdict(
      'tune-verdict',
      `${file.name} cannot be played: ${problem}. The built-in tune plays.`,
      false,
    );
    return;
  }
  state.tune = bytes;
  state.tuneName = file.name;
  $('builtin-tune').hidden = false;
  verdict('tune-verdict', `${file.name}: it plays with the greeting.`, true);
  checkText();
}

export function useBuiltinTune() {
  state.tune = null;
  $('tune').value = '';
  $('builtin-tune').hidden = true;
  verdict('tune-verdict', '', true);
  checkText();
}

// The maker page: a greeting card made in the page. The words, picture and tune are checked and
// converted by vesna's own code compiled into the page (web/maker.cpp), and the preview plays
// the greeting scene of the very card the buttons send (web/preview.cpp), so what the page
// shows is what it sends. Nothing leaves the page; outside text is only ever set as
// textContent.
import createVesnaMaker from './vesna_maker.js';
import {startLanguage, t} from './i18n.js';
import {card} from './maker/card.js';
import {listenToDrags} from './maker/drag.js';
import {$, state, useProgram, verdict} from './maker/page.js';
import {choosePicture, pictureOptionChanged, usePhoto} from './maker/picture.js';
import {animate, preview, restart} from './maker/preview.js';
import {openCardFile, openLink} from './maker/reopen.js';
import {downloadCard, downloadSingleFile, offerLink} from './maker/send.js';
import {checkTitle} from './maker/title.js';
import {fillShelf} from './maker/shelf.js';
import {chooseTune, useBuiltinTune} from './maker/tune.js';
import {checkText, fillSymbols, wideGlyphsFor} from './maker/words.js';
import {keepSite} from './install.js';
import {offerVideo} from './video/video.js';

document.getElementById('file-note')?.remove(); // the scripts run

// The title, once drawn, changes the card the preview and the buttons send.
const titleChanged = () => checkTitle(checkText);

function listen() {
  $('title').addEventListener('input', titleChanged);
  $('title-on-photo').addEventListener('change', checkText);
  $('text').addEventListener('input', checkText);
  $('wrap').addEventListener('change', checkText);
  $('center').addEventListener('change', checkText);
  $('picture').addEventListener('change', choosePicture);
  $('use-lilies').addEventListener('change', () => usePhoto(false));
  $('use-photo').addEventListener('change', () => {
    if (state.picture === null) $('picture').click();
    if (state.picture === null) usePhoto(false);
  });
  for (const id of ['pad', 'plain', 'natural'])
    $(id).addEventListener('change', pictureOptionChanged);
  $('tune').addEventListener('change', chooseTune);
  $('builtin-tune').addEventListener('click', useBuiltinTune);
  $('open-card').addEventListener('change', openCardFile);
  $('open-link-form').addEventListener('submit', (event) => {
    event.preventDefault();
    if (!openLink($('open-link').value)) verdict('open-verdict', t('open.noWords'), false);
  });
  $('card').addEventListener('click', downloadCard);
  $('single').addEventListener('click', downloadSingleFile);
  $('restart').addEventListener('click', restart);
  listenToDrags();
}

// The page in her language, and in a new one when she picks it: the words the program
// checks stay as she wrote them; an untouched example follows the language.
let example = '';
let exampleTitle = '';
await startLanguage($('languages'), () => {
  if ($('text').value === example) $('text').value = example = t('words.example');
  if ($('title').value === exampleTitle) $('title').value = exampleTitle = t('words.exampleTitle');
  titleChanged();
});
// For the tests: the card on show, the step on show (from 1) and the CRC-32 of its colour
// indices, as a trace gives them.
window.vesnaMaker = {card, shown: () => ({step: preview.steps, crc: preview.crc})};
offerLink();
offerVideo(() => ({files: {'/greeting.vesna': card()}, options: ['--card', '/greeting.vesna']}));
const program = {
  print: () => {},
  printErr: (line) => verdict('send-verdict', line, false),
  locateFile: (name) => new URL(name, import.meta.url).href,
};
useProgram(program);
await createVesnaMaker(program);
fillSymbols();
await fillShelf();
listen();
if (!openLink(window.location.href)) {
  $('text').value = example = t('words.example');
  $('title').value = exampleTitle = t('words.exampleTitle');
  await wideGlyphsFor(example).catch(() => {});
  preview.start = performance.now();
  checkText();
  await titleChanged();
}
requestAnimationFrame(animate);
document.body.dataset.ready = 'yes';
keepSite();

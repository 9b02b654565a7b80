// Problems in words a person reads: the program's refusals of a greeting, listed in the page.
import {t} from '../i18n.js';

// The program itself sums up what is beyond its first problems; this only bounds the list.
const kProblemsShown = 40;

// The program names the files it reads; here they came from the link or the maker.
export function plainWords(line) {
  return line
    .replace(/^\/greeting\.(txt|vesna): (and \d+ more)/, '$2')
    .replace(/^\/greeting\.txt:(\d+):(\d+): /, (whole, line, column) =>
      t('words.at', {line, column, what: ''}),
    )
    .replace(/^\/greeting\.txt:(\d+): /, 'line $1: ')
    .replace(/^\/greeting\.txt: /, 'the text: ')
    .replace(/^\/greeting\.vesna: /, 'the greeting: ');
}

function item(text) {
  const li = document.createElement('li');
  li.textContent = text;
  return li;
}

// Fills <div id="problem"> with a heading, the lines and, if asked, the built-in greeting.
export function showProblems(heading, lines, offerBuiltIn) {
  const box = document.getElementById('problem');
  box.replaceChildren();
  const title = document.createElement('p');
  title.textContent = heading;
  box.append(title);
  if (lines.length > 0) {
    const list = document.createElement('ul');
    list.append(...lines.slice(0, kProblemsShown).map((line) => item(plainWords(line))));
    if (lines.length > kProblemsShown)
      list.append(item(`and ${lines.length - kProblemsShown} more`));
    box.append(list);
  }
  if (offerBuiltIn) {
    const button = document.createElement('button');
    button.type = 'button';
    button.id = 'built-in';
    button.textContent = t('player.builtIn');
    button.addEventListener('click', () => {
      window.location.replace(window.location.pathname);
    });
    box.append(button);
  }
  box.hidden = false;
}

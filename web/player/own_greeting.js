// A greeting of one's own for the player: the text and title from a link's fragment, with a
// picture and a tune of the site's shelf by name, or the maker's card (handed over in this
// browser's storage, or carried inside the single file). The program checks what comes from
// outside as it checks any file.
import {fromBase64Url} from '../base64url.js';

// Words that may need more than the intro's own font: beyond Latin, Greek, Cyrillic, Georgian
// and Armenian.
const kMayNeedMore = /[\u2e80-\u{10ffff}]/u;

// The files and options that give the run the greeting: {files, options, wide}, `wide` being the
// table of glyphs two cells wide its words need (for vesna_wide_glyphs) or null; `damaged` when
// the link's greeting cannot be read at all, and `problems`, the program's lines, when its title
// or words cannot be shown.
export async function ownGreeting(offline, params) {
  const fragment = new URLSearchParams(window.location.hash.slice(1));
  const files = {};
  const options = [];
  let wide = null;
  try {
    if (fragment.has('text')) {
      const text = fromBase64Url(fragment.get('text'));
      let title = fragment.has('title') ? fromBase64Url(fragment.get('title')) : null;
      if (title?.length === 0) title = null;
      // Named at run time, so that the single file's bundle leaves the maker's module out.
      const drawn =
        title !== null || kMayNeedMore.test(new TextDecoder().decode(text))
          ? await import(new URL('./link_card.js', import.meta.url).href)
              .then(({drawLink}) => drawLink(fragment, text, title))
              .catch(() => null)
          : null;
      if (drawn?.problems)
        return {files: {}, options: [], damaged: false, problems: drawn.problems};
      wide = drawn?.wide ?? null;
      if (drawn?.card) {
        files['/greeting.vesna'] = drawn.card;
        options.push('--card', '/greeting.vesna');
      } else {
        files['/greeting.txt'] = text;
        options.push('--text', '/greeting.txt');
        if (fragment.has('nowrap')) options.push('--no-wrap');
        if (fragment.has('center')) options.push('--center');
      }
      if (fragment.has('picture') || fragment.has('tune')) {
        const {fromShelf} = await import('./shelf_items.js');
        const missing = await fromShelf(fragment, files, options, drawn?.carried ?? []);
        if (missing.length > 0) return {files: {}, options: [], damaged: false, problems: missing};
      }
    }
    const card =
      offline !== null
        ? offline.card
        : params.has('card')
          ? localStorage.getItem('vesna-card')
          : null;
    if (card !== null) {
      files['/greeting.vesna'] = fromBase64Url(card);
      options.push('--card', '/greeting.vesna');
    }
  } catch {
    return {files: {}, options: [], damaged: true};
  }
  return {files, options, wide, damaged: false};
}

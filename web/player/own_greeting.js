// A greeting of one's own for the player: the text from a link's fragment, with a picture and a
// tune of the site's shelf by name, or the maker's card (handed over in this browser's storage,
// or carried inside the single file). The program checks what comes from outside as it checks
// any file.
import {fromBase64Url} from '../base64url.js';

// The files and options that give the run the greeting: {files, options}, and `damaged` when
// the link's greeting cannot be read at all.
export async function ownGreeting(offline, params) {
  const fragment = new URLSearchParams(window.location.hash.slice(1));
  const files = {};
  const options = [];
  try {
    if (fragment.has('text')) {
      files['/greeting.txt'] = fromBase64Url(fragment.get('text'));
      options.push('--text', '/greeting.txt');
      if (fragment.has('nowrap')) options.push('--no-wrap');
      if (fragment.has('center')) options.push('--center');
      if (fragment.has('picture') || fragment.has('tune')) {
        const {fromShelf} = await import('./shelf_items.js');
        await fromShelf(fragment, files, options);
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
  return {files, options, damaged: false};
}

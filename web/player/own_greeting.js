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
      const drawn = await drawnWith(fragment, text, title);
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
  return {files, options, wide, damaged: false};
}

// What a link with a title, or with words two cells wide, is drawn with (link_card.js):
// {card, wide} or {problems}; null for any other link, and when they cannot be fetched (its words
// then play without the title, as far as the intro's own font goes).
async function drawnWith(fragment, text, title) {
  const words = new TextDecoder().decode(text);
  if (title === null && !kMayNeedMore.test(words)) return null;
  try {
    // Named at run time, so that the single file's bundle leaves the maker's module out.
    const site = (path) => import(new URL(path, import.meta.url).href);
    if (title === null && !(await site('../drawn_with.js')).needsWideGlyphs(words)) return null;
    const {drawLink} = await site('./link_card.js');
    const layout = (fragment.has('nowrap') ? 0 : 1) | (fragment.has('center') ? 2 : 0);
    return await drawLink(text, layout, title ?? new Uint8Array(0), !fragment.has('picture'));
  } catch {
    return null;
  }
}

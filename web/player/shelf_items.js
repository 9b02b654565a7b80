// The shelf's pictures and tunes a link names (&picture=mimosa, &tune=spring), loaded only for
// such a link: each fetched from the site's shelf/ when the link is played and laid in /shelf/,
// where the program finds an item by its name. One the site cannot give is refused here, with
// the names the site's shelf has: the page's program knows only the items laid down for it.

// The catalogue's names are words of small letters and hyphens, so a link's value never
// reaches past shelf/ or reads as an option.
const kShelfName = /^[a-z][a-z-]{0,39}$/;
const kKinds = [
  ['picture', '--picture', '.bmp'],
  ['tune', '--tune', '.rad'],
];

const shelfUrl = (file) => new URL(`../shelf/${file}`, import.meta.url);

// The bytes of the shelf's file, or null when the site cannot give them.
export async function shelfFile(file) {
  const response = await fetch(shelfUrl(file)).catch(() => null);
  return response?.ok ? new Uint8Array(await response.arrayBuffer()) : null;
}

// The name the link gives for `key` ('picture' or 'tune'); throws for one that cannot be an
// item's.
export function shelfName(fragment, key) {
  const name = fragment.get(key);
  if (!kShelfName.test(name)) throw new Error(`no ${key} is called that`);
  return name;
}

// The names in plain words: "a, b or c".
function listed(names) {
  return names.length < 2 ? names.join('') : `${names.slice(0, -1).join(', ')} or ${names.at(-1)}`;
}

// Why the `key` called `name` does not play: the site has no such item (naming those it has),
// or it could not be fetched just now.
async function notOnShelf(key, name) {
  const index = await fetch(shelfUrl('index.json'))
    .then((response) => (response.ok ? response.json() : null))
    .catch(() => null);
  const names = Array.isArray(index)
    ? index.filter((item) => item.kind === key).map((item) => item.name)
    : null;
  if (names === null || names.includes(name))
    return `The ${key} '${name}' cannot be fetched from this site just now.`;
  return `The link names a ${key} this site does not have, '${name}'; its ${key}s are ${listed(names)}.`;
}

// Adds the items `fragment` names to the run's files and options, but for the kinds in
// `carried` (a card drawn of the link already holds them); gives the lines a link is refused
// with when the site lacks an item, and throws for a name that cannot be one.
export async function fromShelf(fragment, files, options, carried) {
  const problems = [];
  for (const [key, option, suffix] of kKinds) {
    if (!fragment.has(key) || carried.includes(key)) continue;
    const name = shelfName(fragment, key);
    const bytes = await shelfFile(`${name}${suffix}`);
    if (bytes === null) problems.push(await notOnShelf(key, name));
    else files[`/shelf/${name}${suffix}`] = bytes;
    options.push(option, name);
  }
  return problems;
}

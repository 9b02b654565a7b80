// The shelf's pictures and tunes a link names (&picture=mimosa, &tune=spring), loaded only for
// such a link: each fetched from the site's shelf/ when the link is played and laid in /shelf/,
// where the program finds an item by its name. One that cannot be fetched is left to the
// program, which then says which names there are.

// The catalogue's names are words of small letters and hyphens, so a link's value never
// reaches past shelf/ or reads as an option.
const kShelfName = /^[a-z][a-z-]{0,39}$/;
const kKinds = [
  ['picture', '--picture', '.bmp'],
  ['tune', '--tune', '.rad'],
];

// Adds the items `fragment` names to the run's files and options; throws for a name that
// cannot be one.
export async function fromShelf(fragment, files, options) {
  for (const [key, option, suffix] of kKinds) {
    if (!fragment.has(key)) continue;
    const name = fragment.get(key);
    if (!kShelfName.test(name)) throw new Error(`no ${key} is called that`);
    const file = `${name}${suffix}`;
    const response = await fetch(new URL(`../shelf/${file}`, import.meta.url)).catch(() => null);
    if (response?.ok) files[`/shelf/${file}`] = new Uint8Array(await response.arrayBuffer());
    options.push(option, name);
  }
}

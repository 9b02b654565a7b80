// What the tests do to the maker page as she would, and what they read of the card it makes.

// Puts `value` in the field `selector` and tells the page, as typing into it does.
export function fill(page, selector, value) {
  return page.$eval(
    selector,
    (field, text) => {
      field.value = text;
      field.dispatchEvent(new Event('input'));
    },
    value,
  );
}

// The card the page offers now.
export async function cardOnShow(page) {
  return Buffer.from(await page.evaluate(() => Array.from(window.vesnaMaker.card())));
}

// The body of a card's chunk of this type (empty when the card has none).
export function chunk(card, type) {
  for (let at = 8; at + 8 <= card.length; at += 12 + card.readUInt32LE(at + 4)) {
    if (card.toString('latin1', at, at + 4) === type)
      return card.subarray(at + 8, at + 8 + card.readUInt32LE(at + 4));
  }
  return Buffer.alloc(0);
}

;; vesna: "Mimosa", a waltz written for vesna, in F major.
;;
;; Form, bars of 3/4 (6 lines, a line an eighth at speed 3, about 61 bars a minute): the waltz,
;; its middle in D minor, the waltz with a second voice and the middle with drums; about
;; 63 seconds.
;;   waltz   | F F C7 C7 | C7 C7 F F | F F Bb Bb | F/C C7 F F |
;;   middle  | Dm Dm Gm Gm | C7 C7 F F | Dm Dm Bb Bb | C7 C7 F F |

speed 3
bar 6

instrument 1 61 21 02 18 C3 D3 14 25 06 00 00  ; lead: soft, round flute with a little vibrato
instrument 2 61 22 0C 22 A3 83 15 15 02 00 00  ; counter: mellow hollow reed, swells in gently
instrument 3 01 03 08 1C F5 F7 F5 F7 06 00 00  ; pluck: harp-like, bright attack dying away
instrument 4 E1 21 0A 1C 52 62 13 13 0C 00 00  ; pad: warm strings, slow bow, shimmering
instrument 5 21 21 06 16 F4 F6 26 56 08 00 00  ; bass: round electric bass with a soft pluck
instrument 6 01 01 00 0A F6 F9 F6 F9 0C 00 00  ; kick: low thump (also pitched toms higher up)
instrument 7 01 0F 00 00 F7 F7 F7 F7 0E 00 00  ; snare: noise burst over a tone
instrument 8 01 0F 06 00 F8 F8 F8 F8 0E 00 00  ; hat: short, high noise tick
instrument 9 02 07 06 1E F3 F5 F4 F5 00 00 00  ; bell: glassy chime, sounds an octave above the note

section waltz
chords F F C7 C7 C7 C7 F F F F Bb Bb F/C C7 F F
lead   C5:2 F5:2 A5:2 | A5:4 G5:2 | E5:2 G5:2 Bb5:2 | Bb5:4 A5:2 |
       G5:2 F5:2 E5:2 | D5:2 E5:2 G5:2 | F5:6 | C5:4 r:2 |
       C5:2 F5:2 A5:2 | C6:4 A5:2 | Bb5:2 D6:2 Bb5:2 | F5:4 D5:2 |
       A5:2 G5:2 F5:2 | G5:2 E5:2 C5:2 | F5:6 | F5:2 r:4
pluck  ..t.f.
bass   x.....

section middle
chords Dm Dm Gm Gm C7 C7 F F Dm Dm Bb Bb C7 C7 F F
lead   D5:4 F5:2 | A5:6 | G5:4 Bb5:2 | D6:6 |
       C6:2 Bb5:2 G5:2 | E5:4 G5:2 | F5:2 A5:2 C6:2 | A5:6 |
       D5:4 F5:2 | A5:6 | Bb5:2 A5:2 G5:2 | F5:4 D5:2 |
       E5:2 G5:2 Bb5:2 | A5:2 G5:2 E5:2 | F5:6 | r:6
pluck  ..t.f.
bass   x.....

section waltz2 like waltz
counter auto
hat    ..h.h.
section middle2 like middle
counter auto
pluck  ..T.F.
drums  k.....
hat    ..h.h.

form waltz middle waltz2 middle2

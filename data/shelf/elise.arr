;; vesna: Beethoven's "Für Elise", the little piece written for a woman, in A minor.
;;
;; Form, two bars of 3/8 to a bar of the arrangement (12 lines, a line a sixteenth, about 136
;; quarters a minute): an opening, then three times the tune twice, its middle in C and the
;; tune again, first on the harp alone, then with strings, then with a second voice and drums;
;; a close; about 63 seconds.
;;   tune    | E Am | E Am | E Am | E Am |
;;   middle  | C G  | Am E | E    |

speed 2
bar 12

instrument 1 61 21 02 18 C3 D3 14 25 06 00 00  ; lead: soft, round flute with a little vibrato
instrument 2 61 22 0C 22 A3 83 15 15 02 00 00  ; counter: mellow hollow reed, swells in gently
instrument 3 01 03 08 1C F5 F7 F5 F7 06 00 00  ; pluck: harp-like, bright attack dying away
instrument 4 E1 21 0A 1C 52 62 13 13 0C 00 00  ; pad: warm strings, slow bow, shimmering
instrument 5 21 21 06 16 F4 F6 26 56 08 00 00  ; bass: round electric bass with a soft pluck
instrument 6 01 01 00 0A F6 F9 F6 F9 0C 00 00  ; kick: low thump (also pitched toms higher up)
instrument 7 01 0F 00 00 F7 F7 F7 F7 0E 00 00  ; snare: noise burst over a tone
instrument 8 01 0F 06 00 F8 F8 F8 F8 0E 00 00  ; hat: short, high noise tick
instrument 9 02 07 06 1E F3 F5 F4 F5 00 00 00  ; bell: glassy chime, sounds an octave above the note

section intro
chords Am E.Am
lead   r:12 | r:10 E5:1 D#5:1
pluck  rfo...rfo...
pluck-from E2
bass   x.....x.....
pad    off

section tune
chords E.Am E.Am E.Am E.Am
lead   E5:1 D#5:1 E5:1 B4:1 D5:1 C5:1 A4:2 r:1 C4:1 E4:1 A4:1 |
       B4:2 r:1 E4:1 G#4:1 B4:1 C5:2 r:1 E4:1 E5:1 D#5:1 |
       E5:1 D#5:1 E5:1 B4:1 D5:1 C5:1 A4:2 r:1 C4:1 E4:1 A4:1 |
       B4:2 r:1 E4:1 C5:1 B4:1 A4:2 r:2 E5:1 D#5:1
pluck  rfo...rfo...
pluck-from E2
bass   x.....x.....
pad    off

section tune2 like tune
lead   E5:1 D#5:1 E5:1 B4:1 D5:1 C5:1 A4:2 r:1 C4:1 E4:1 A4:1 |
       B4:2 r:1 E4:1 G#4:1 B4:1 C5:2 r:1 E4:1 E5:1 D#5:1 |
       E5:1 D#5:1 E5:1 B4:1 D5:1 C5:1 A4:2 r:1 C4:1 E4:1 A4:1 |
       B4:2 r:1 E4:1 C5:1 B4:1 A4:2 r:1 B4:1 C5:1 D5:1

section middle
chords C.G Am.E E.E
lead   E5:3 G4:1 F5:1 E5:1 D5:3 F4:1 E5:1 D5:1 | C5:3 E4:1 D5:1 C5:1 B4:2 r:1 E4:1 E5:1 r:1 |
       r:1 E5:1 E6:1 r:2 D#5:1 E5:1 r:2 D#5:1 E5:1 D#5:1
pluck  rfo...rfo...
pluck-from E2
bass   x.....x.....
pad    off

section strings like tune
pad    on
section strings2 like tune2
pad    on
section middle2 like middle
pad    on

section full like strings
counter auto
drums  k.....s.....
hat    ..h...h...h.
section full2 like strings2
counter auto
drums  k.....s.....
hat    ..h...h...h.
section middle3 like middle2
counter auto
drums  k.....k.....
hat    h.h.h.h.h.h.
section last like full
lead   E5:1 D#5:1 E5:1 B4:1 D5:1 C5:1 A4:2 r:1 C4:1 E4:1 A4:1 |
       B4:2 r:1 E4:1 G#4:1 B4:1 C5:2 r:1 E4:1 E5:1 D#5:1 |
       E5:1 D#5:1 E5:1 B4:1 D5:1 C5:1 A4:2 r:1 C4:1 E4:1 A4:1 |
       B4:2 r:1 E4:1 C5:1 B4:1 A4:6

section outro like intro
lead   r:12
chords Am
drums  k...........

form intro tune tune2 middle tune strings strings2 middle2 strings full full2 middle3 last outro

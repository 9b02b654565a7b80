;; vesna: "Greensleeves", the old English song to a lady, in A minor.
;;
;; Form, bars of 6/8 (12 lines, a line a sixteenth, about 91 dotted quarters a minute):
;; introduction, verse and refrain three times (plucked, then with drums, then with a second
;; voice under the tune), the refrain once more and the introduction's close; about 84 seconds.
;;   verse     | Am | G | Am | E | Am | G | Am E | Am |
;;   refrain   | C  | G | Am | E | C  | G | Am E | Am |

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
chords Am G Am E
lead   r:12 | r:12 | r:12 | r:10 A4:2
pluck  r.t.f.o.f.t.
bass   x.....5.....
hat    ......h.....

section verse
chords Am G Am E Am G Am.E Am
lead   C5:4 D5:2 E5:3 F5:1 E5:2 | D5:4 B4:2 G4:3 A4:1 B4:2 | C5:4 A4:2 A4:3 G#4:1 A4:2 |
       B4:4 G#4:2 E4:4 A4:2 | C5:4 D5:2 E5:3 F5:1 E5:2 | D5:4 B4:2 G4:3 A4:1 B4:2 |
       C5:3 B4:1 A4:2 G#4:3 F#4:1 G#4:2 | A4:8 r:4
pluck  r.t.f.o.f.t.
bass   x.....5.....

section refrain
chords C G Am E C G Am.E Am
lead   G5:6 G5:3 F#5:1 E5:2 | D5:4 B4:2 G4:3 A4:1 B4:2 | C5:4 A4:2 A4:3 G#4:1 A4:2 |
       B4:4 G#4:2 E4:6 | G5:6 G5:3 F#5:1 E5:2 | D5:4 B4:2 G4:3 A4:1 B4:2 |
       C5:3 B4:1 A4:2 G#4:3 F#4:1 G#4:2 | A4:6 r:4 A4:2
pluck  r.t.f.o.f.t.
bass   x.....5.....

section verse2 like verse
bass   x.....x...5.
drums  k.....s.....
hat    ..h...h...h.

section refrain2 like refrain
bass   x.....x...5.
drums  k.....s.....
hat    ..h...h...h.

section verse3 like verse2
counter auto
pluck  r.t.f.o.T.o.

section refrain3 like refrain2
counter auto
drums  k.....s...k.
pluck  r.t.f.o.T.o.

section refrain4 like refrain3
pluck  r.f.o.T.F.T.
hat    h.h.h.h.h.h.

section outro like intro
chords Am G Am E
drums  k...........

form intro verse refrain verse2 refrain2 verse3 refrain3 refrain4 outro

;; vesna: the spring from Vivaldi's "The Four Seasons", its opening tune and the birds, in E major.
;;
;; Form, bars of 4/4 (16 lines, a line a sixteenth, about 136 beats a minute): introduction,
;; the tune, the tune with a second voice, the birds' trills twice, the tune in full, a close;
;; about 70 seconds.
;;   tune   | E | E | E B7 | E B7 | A | E/B | B7 | E |
;;   birds  | E | E | B  | E |

speed 2
bar 16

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
chords E A E B7
lead   r:16 | r:16 | r:16 | r:14 E5:2
pluck  r.t.f.o.f.t.r.f.
bass   x.......5.......
hat    ....h.......h...

section tune
chords E E E.B7 E.B7 A E/B B7 E
lead   G#5:2 G#5:2 G#5:2 F#5:1 E5:1 B5:6 B5:1 A5:1 |
       G#5:2 G#5:2 G#5:2 F#5:1 E5:1 B5:6 B5:1 A5:1 |
       G#5:2 A5:1 B5:1 A5:2 G#5:2 F#5:6 r:2 |
       G#5:2 A5:1 B5:1 A5:2 G#5:2 F#5:6 E5:2 |
       A5:2 G#5:2 F#5:2 E5:2 C#5:4 E5:4 |
       G#5:2 F#5:2 E5:2 D#5:2 E5:4 G#4:4 |
       F#4:2 G#4:2 A4:2 B4:2 D#5:4 F#5:4 |
       E5:12 r:2 E5:2
pluck  r.t.f.o.f.t.r.f.
bass   x.......5.......
hat    ....h.......h...

section tune2 like tune
counter auto
bass   x...x...5...x.o.
drums  k.......s.......
hat    ..h...h...h...h.

section birds
chords E E B E
lead   B5:1 C#6:1 B5:1 C#6:1 B5:1 C#6:1 B5:1 C#6:1 B5:4 r:4 |
       G#5:1 A5:1 G#5:1 A5:1 G#5:1 A5:1 G#5:1 A5:1 G#5:4 r:4 |
       F#5:1 G#5:1 F#5:1 G#5:1 F#5:1 G#5:1 F#5:1 G#5:1 F#5:2 D#5:2 B4:2 D#5:2 |
       E5:4 G#5:4 B5:4 r:2 E5:2
pluck  r...f...o...f...
bass   x.......x.......
hat    h.h.h.h.h.h.h.h.
pad    off

section birds2 like birds
pad    on
drums  k.......s.......

section tune3 like tune2
pluck  r.t.f.o.T.o.f.t.
drums  k.......s.....k.
hat    h.h.h.h.h.h.h.h.

section outro like intro
lead   r:16 | r:16 | r:16 | r:16
chords E A E.B7 E
drums  k...............

form intro tune tune2 birds birds2 tune3 outro

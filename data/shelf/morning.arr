;; vesna: "Morning Mood" from Grieg's "Peer Gynt", the sunrise tune, in E major.
;;
;; Form, bars of 6/8 (12 lines, a line a sixteenth at speed 3, about 60 dotted quarters a
;; minute): an opening of held chords, the tune, its answer with a second voice, the tune in
;; G# minor and in B major, then twice in full in E, and a close; about 63 seconds.
;;   tune   | E | E | E | A E |

speed 3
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
chords E B/D# C#m B
lead   r:12 | r:12 | r:12 | r:12
pluck  r.....f.....
bass   x...........

section tune
chords E E E A.E
lead   B5:2 G#5:2 F#5:2 E5:2 F#5:2 G#5:2 | B5:2 G#5:2 F#5:2 E5:2 F#5:2 G#5:2 |
       F#5:2 G#5:2 B5:2 G#5:2 B5:2 C#6:2 | G#5:2 C#6:2 B5:2 G#5:2 F#5:2 E5:2
pluck  r...t...f...
bass   x.....5.....

section answer like tune
counter auto
pluck  r.t.f.o.f.t.
hat    ......h.....

section minor
chords G#m G#m G#m C#m.G#m
lead   D#5:2 B4:2 A#4:2 G#4:2 A#4:2 B4:2 | D#5:2 B4:2 A#4:2 G#4:2 A#4:2 B4:2 |
       A#4:2 B4:2 D#5:2 B4:2 D#5:2 E5:2 | B4:2 E5:2 D#5:2 B4:2 A#4:2 G#4:2
pluck  r.t.f.o.f.t.
bass   x.....5.....
counter auto

section major like minor
chords B B B E.B
lead   F#5:2 D#5:2 C#5:2 B4:2 C#5:2 D#5:2 | F#5:2 D#5:2 C#5:2 B4:2 C#5:2 D#5:2 |
       C#5:2 D#5:2 F#5:2 D#5:2 F#5:2 G#5:2 | D#5:2 G#5:2 F#5:2 D#5:2 C#5:2 B4:2
hat    ......h.....

section full like answer
pluck  r.t.f.o.T.o.
bass   x.....x...5.
drums  k.....t.....
hat    ..h...h...h.

section full2 like full
drums  k.....t...k.

section outro like intro
chords E A E E
drums  k...........

form intro tune answer minor major full full2 outro

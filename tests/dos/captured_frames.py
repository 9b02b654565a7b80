"""captured_frames.py FILE.avi...: for each 320x200 frame of DOSBox's video captures, in order,
one line "SCREEN-CRC DAC-CRC" as the trace writes them: the CRC-32 of the 64,000 colour
indices and of the 768 DAC components (DOSBox records 8-bit components; the DAC's are their
top six bits). Where every DAC entry holds the same colour the screen shows that colour alone,
whatever its indices: SCREEN-CRC is then "-". Captures of other sizes (the text screen around
the program) are left out."""
import json
import subprocess
import sys
import zlib

WIDTH, HEIGHT = 320, 200
PIXELS = WIDTH * HEIGHT
PALETTE = 256 * 4  # ffmpeg's 8-bit frames end in their palette: B, G, R, A for each entry


def frame_size(path):
    probe = subprocess.run(
        ["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
         "stream=width,height", "-of", "json", path],
        check=True, capture_output=True, text=True)
    stream = json.loads(probe.stdout)["streams"][0]
    return stream["width"], stream["height"]


def frames(path):
    decoder = subprocess.Popen(
        ["ffmpeg", "-v", "error", "-i", path, "-map", "0:v", "-fps_mode", "passthrough",
         "-f", "rawvideo", "-pix_fmt", "pal8", "-"], stdout=subprocess.PIPE)
    while True:
        frame = decoder.stdout.read(PIXELS + PALETTE)
        if len(frame) < PIXELS + PALETTE:
            break
        yield frame
    if decoder.wait() != 0:
        sys.exit(f"captured_frames: ffmpeg could not decode {path}")


def main():
    for path in sys.argv[1:]:
        if frame_size(path) != (WIDTH, HEIGHT):
            continue
        for frame in frames(path):
            palette = frame[PIXELS:]
            dac = bytes(palette[entry * 4 + component] >> 2
                        for entry in range(256) for component in (2, 1, 0))
            screen = "-" if dac == dac[:3] * 256 else f"{zlib.crc32(frame[:PIXELS]):08x}"
            print(f"{screen} {zlib.crc32(dac):08x}")


main()

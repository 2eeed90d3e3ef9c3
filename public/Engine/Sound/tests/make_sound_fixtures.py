#!/usr/bin/env python3
"""Writes the sound tests' fixtures into the folder given: WAV files made by
sox, WAV files of odd layouts made from them, and a tiny MIDI file in a
folder whose name holds a blank."""
import os
import struct
import subprocess
import sys


def sox_tone(path, rate, bits, channels, seconds="0.25"):
    subprocess.run(["sox", "-n", "-r", str(rate), "-b", str(bits), "-c", str(channels), path,
                    "synth", seconds, "sine", "440"], check=True)


def chunks(data):
    """The RIFF chunks after "WAVE" as (id, body) pairs."""
    pos, out = 12, []
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        out.append((cid, data[pos + 8:pos + 8 + size]))
        pos += 8 + size + (size & 1)
    return out


def riff(parts, riff_size=None):
    body = b"WAVE" + b"".join(cid + struct.pack("<I", len(b)) + b + (b"\0" if len(b) & 1 else b"")
                              for cid, b in parts)
    size = len(body) if riff_size is None else riff_size
    return b"RIFF" + struct.pack("<I", size) + body


def midi():
    """Format 0, one track: a few notes and the end of the track."""
    events = b"\x00\xc0\x00"  # piano
    for note in (60, 64, 67, 72):
        events += b"\x00\x90" + bytes([note, 100]) + b"\x60\x80" + bytes([note, 0])
    events += b"\x00\xff\x2f\x00"
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) +
            b"MTrk" + struct.pack(">I", len(events)) + events)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    mono = os.path.join(folder, "mono8.wav")
    stereo = os.path.join(folder, "stereo16.wav")
    sox_tone(mono, 11025, 8, 1)
    sox_tone(stereo, 22050, 16, 2)

    with open(stereo, "rb") as f:
        parts = [(cid, body) for cid, body in chunks(f.read()) if cid in (b"fmt ", b"data")]
    fmt = next(b for cid, b in parts if cid == b"fmt ")[:16]
    data = next(b for cid, b in parts if cid == b"data")

    odd = {
        # A LIST chunk between the format and the data (odd length: padded).
        "list_between.wav": riff([(b"fmt ", fmt), (b"LIST", b"INFOISFT\x05\0\0\0sox!\0"), (b"data", data)]),
        # A format chunk of 12 bytes: no block alignment, no bits per sample.
        "fmt12.wav": riff([(b"fmt ", fmt[:12]), (b"data", data)]),
        # Cut in the middle of the data chunk.
        "truncated.wav": riff([(b"fmt ", fmt), (b"data", data)])[:44 + len(data) // 2],
        # A RIFF size past the end of the file, which stops after the format.
        "riff_past_end.wav": riff([(b"fmt ", fmt)], riff_size=100000),
        # A whole file whose RIFF size claims more than there is.
        "riff_size_large.wav": riff([(b"fmt ", fmt), (b"data", data)], riff_size=1 << 30),
        # A data chunk that claims more bytes than the file holds.
        "data_too_long.wav": riff([(b"fmt ", fmt), (b"data", data)])[:-2],
        # The data chunk outside the RIFF size.
        "data_outside_riff.wav": riff([(b"fmt ", fmt), (b"data", data)], riff_size=4 + 8 + 16),
        "not_wave.wav": b"RIFF\x24\0\0\0AVI " + bytes(32),
        "empty.wav": b"",
    }
    for name, content in odd.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)
    # The data chunk's bytes, to compare what a buffer holds.
    with open(os.path.join(folder, "stereo16.data"), "wb") as f:
        f.write(data)

    music = os.path.join(folder, "music dir")
    os.makedirs(music, exist_ok=True)
    with open(os.path.join(music, "tune.mid"), "wb") as f:
        f.write(midi())
    with open(os.path.join(folder, "done"), "w") as f:
        f.write("ok\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes data/alarm.wav, the sound of the run alarms: three short two-tone chimes,
16-bit mono PCM at 22050 Hz, soft attack and release so the speaker does not click.
The file is kept in the repository; run this only to change the sound."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def tone(freq, seconds, volume=0.45):
    n = int(RATE * seconds)
    fade = int(RATE * 0.01)
    out = []
    for i in range(n):
        env = min(1.0, i / fade, (n - i) / fade)
        out.append(volume * env * math.sin(2 * math.pi * freq * i / RATE))
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "data" / "alarm.wav"
    samples = []
    for _ in range(3):
        samples += tone(880, 0.12) + tone(1320, 0.12) + silence(0.08)
    with wave.open(str(target), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s * 32767)) for s in samples))


if __name__ == "__main__":
    main()

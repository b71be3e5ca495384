"""What the sound scripts share: the sample rate and the writer of 16-bit mono WAV files."""
import os
import struct
import wave

RATE = 22050


def write(folder, name, samples):
    """Writes samples (floats, clipped to -1..1) as folder/name.wav."""
    with wave.open(os.path.join(folder, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))

#!/usr/bin/env python3
"""Synthesises every sound of the game into assets/sound/ as small Ogg Vorbis files.

One palette for all of them: glassy bell partials and soft sine drops, tuned to A minor
pentatonic, so cuts, bounces and music sit together. Standard library only; the encoding is
done by oggenc (Debian's vorbis-tools). Re-run after changing a sound:
    python3 tools/gen-sounds.py [--out assets/sound]
"""
import argparse
import math
import os
import random
import struct
import subprocess
import tempfile
import wave

EFFECT_RATE = 44100
MUSIC_RATE = 44100  # the mixer's own rate: its resampler would leave images near 22 kHz
TAU = 2 * math.pi

# A minor pentatonic from A3 up, in Hz.
def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)

PENTA = [note(s) for s in (-12, -9, -7, -5, -2, 0, 3, 5, 7, 10, 12, 15, 17, 19, 22, 24)]


def silence(seconds, rate):
    return [0.0] * int(seconds * rate)


def mix_into(buf, start, samples, gain=1.0):
    end = min(len(buf), start + len(samples))
    for i in range(start, end):
        buf[i] += samples[i - start] * gain


def bell(freq, seconds, rate, decay=6.0, partials=((1, 1.0), (2.76, 0.45), (5.4, 0.25), (8.9, 0.1))):
    """A struck glass bell: inharmonic partials, the high ones dying first."""
    n = int(seconds * rate)
    out = [0.0] * n
    for ratio, amp in partials:
        f = freq * ratio
        if f >= rate / 2:
            continue
        k = decay * (1 + ratio * 0.5)
        w = TAU * f / rate
        for i in range(n):
            t = i / rate
            out[i] += amp * math.exp(-k * t) * math.sin(w * i)
    attack = int(0.002 * rate)  # no click at the start, but sound from the first millisecond
    for i in range(min(attack, n)):
        out[i] *= (i + 1) / attack
    return out


def drop(f0, f1, seconds, rate, decay=18.0):
    """A water drop: a sine gliding up, quickly gone."""
    n = int(seconds * rate)
    out, phase = [0.0] * n, 0.0
    for i in range(n):
        t = i / seconds / rate
        f = f0 + (f1 - f0) * (1 - (1 - t) ** 3)
        phase += TAU * f / rate
        env = math.exp(-decay * i / rate) * min(1.0, i / (0.0015 * rate) + 0.05)
        out[i] = env * (math.sin(phase) + 0.2 * math.sin(2 * phase))
    return out


def noise_burst(seconds, rate, decay, rng, highpass=0.85):
    n = int(seconds * rate)
    out, prev_in, prev_out = [0.0] * n, 0.0, 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        y = highpass * (prev_out + x - prev_in)  # one-pole high-pass: a bright hiss
        prev_in, prev_out = x, y
        out[i] = y * math.exp(-decay * i / rate)
    return out


def normalise(samples, peak=0.8):
    top = max((abs(s) for s in samples), default=0.0)
    return [s * peak / top for s in samples] if top > 0 else samples


def fade_out(samples, rate, seconds=0.01):
    n = min(len(samples), int(seconds * rate))
    for i in range(n):
        samples[-1 - i] *= i / n
    return samples


# --- effects -------------------------------------------------------------------------------------

def click(rng):
    r = EFFECT_RATE
    out = bell(1760, 0.06, r, decay=70, partials=((1, 1.0), (2.0, 0.3)))
    mix_into(out, 0, noise_burst(0.01, r, 400, rng), 0.3)
    return out


def water(i):
    r = EFFECT_RATE
    base = PENTA[3 + i]
    return drop(base * 0.8, base * 1.9, 0.16, r)


def split(freq, rng, heavy=False):
    r = EFFECT_RATE
    length = 0.55 if heavy else 0.35
    out = noise_burst(length, r, 30 if heavy else 45, rng)
    out = [s * 0.35 for s in out]
    mix_into(out, 0, bell(freq, length, r, decay=7 if heavy else 10), 0.8)
    mix_into(out, int(0.012 * r), bell(freq * 1.5, length - 0.012, r, decay=12), 0.4)
    if heavy:
        thump = [math.sin(TAU * 110 * i / r) * math.exp(-14 * i / r) for i in range(int(0.3 * r))]
        mix_into(out, 0, thump, 0.9)
    return out


def cleared():
    r = EFFECT_RATE
    out = silence(0.45, r)
    for k, f in enumerate((PENTA[12], PENTA[10], PENTA[8])):
        mix_into(out, int(k * 0.07 * r), bell(f, 0.3, r, decay=11), 0.6)
    return out


def win():
    r = EFFECT_RATE
    out = silence(1.6, r)
    arpeggio = (note(0), note(4), note(7), note(12))  # A major: the clear brightens the minor palette
    for k, f in enumerate(arpeggio):
        mix_into(out, int(k * 0.11 * r), bell(f, 1.6 - k * 0.11, r, decay=3.5), 0.5)
    mix_into(out, int(0.44 * r), bell(note(16), 1.1, r, decay=3), 0.35)
    return out


# --- music ---------------------------------------------------------------------------------------

def pad(freqs, seconds, rate):
    """A soft sustained chord with a slow swell, loop-safe at both ends."""
    n = int(seconds * rate)
    out = [0.0] * n
    for f in freqs:
        w = TAU * f / rate
        for i in range(n):
            out[i] += math.sin(w * i) + 0.3 * math.sin(2 * w * i + 0.5)
    for i in range(n):
        t = i / n
        out[i] *= 0.5 * (1 - math.cos(TAU * t)) * 0.12
    return out


def music(chords, melody, bpm, seed):
    r = MUSIC_RATE
    beat = 60.0 / bpm
    bar = 4 * beat
    out = silence(bar * len(chords), r)
    for k, chord in enumerate(chords):
        mix_into(out, int(k * bar * r), pad([note(s) for s in chord], bar, r), 1.0)
        mix_into(out, int(k * bar * r), bell(note(chord[0] - 12), bar, r, decay=2.5,
                                             partials=((1, 1.0), (2, 0.3))), 0.25)
    rng = random.Random(seed)
    steps = int(len(chords) * 8)
    for s in range(steps):
        if melody[s % len(melody)] is None:
            continue
        f = PENTA[melody[s % len(melody)]]
        start = int(s * beat / 2 * r)
        tail = min(1.2, (steps - s) * beat / 2)  # the last notes end with the loop
        mix_into(out, start, bell(f, tail, r, decay=4.5 + rng.random()), 0.22)
    return fade_out(out, r, 0.05)


# --- files ---------------------------------------------------------------------------------------

def write_ogg(path, samples, rate, quality, peak):
    samples = normalise(samples, peak)
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "sound.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))
        subprocess.run(["oggenc", "--quiet", "-q", str(quality), "-o", path, wav_path], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "sound"))
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    rng = random.Random(7)

    effects = {
        "Click1": click(rng),
        "splite1": split(PENTA[10], rng),
        "splite2": split(PENTA[11], rng),
        "splite6": split(PENTA[7], rng, heavy=True),
        "splite3": cleared(),
        "win": win(),
    }
    for i in range(5):
        effects[f"water{i + 1}"] = water(i)
    for name, samples in effects.items():
        # Ten effects and the music may sound at once: each stays well below full scale.
        peak = 0.4 if name == "win" else 0.25
        write_ogg(os.path.join(out, name + ".ogg"), fade_out(samples, EFFECT_RATE), EFFECT_RATE, 2, peak)

    # Two calm loops in A minor, eight bars each; the playlist alternates them.
    loop1 = music([(-12, -9, -5), (-16, -12, -9), (-19, -15, -12), (-14, -10, -7)] * 2,
                  [5, None, 7, 8, None, 7, 5, None, 4, None, 5, 7, None, 5, 3, None], 84, 1)
    loop2 = music([(-16, -12, -9), (-19, -15, -12), (-12, -9, -5), (-14, -10, -7)] * 2,
                  [8, 7, None, 5, 7, None, 10, None, 9, 8, None, 7, 5, None, None, None], 92, 2)
    write_ogg(os.path.join(out, "bgm_shards.ogg"), loop1, MUSIC_RATE, -1, 0.25)
    write_ogg(os.path.join(out, "bgm_drift.ogg"), loop2, MUSIC_RATE, -1, 0.25)
    for name in sorted(os.listdir(out)):
        print(f"{name}: {os.path.getsize(os.path.join(out, name))} bytes")


if __name__ == "__main__":
    main()

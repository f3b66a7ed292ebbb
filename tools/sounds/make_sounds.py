#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/resources/audio/ as 16-bit mono WAV files.

Standard library only, and deterministic: every sound has its own seeded random source, so running
the script again gives the same bytes. Every sound is layered partials or shaped noise under an
envelope, and each is normalised to its own peak, below -1 dBFS.

    python3 tools/sounds/make_sounds.py [--out DIR] [--only NAME ...]
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050  # frames a second; the game's sounds have little above 10 kHz
TAU = 2.0 * math.pi


# --- building blocks -------------------------------------------------------------------------------


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dst, src, at=0, gain=1.0, wrap=False):
    """Adds src into dst from frame `at`; with wrap, what runs past the end comes in at the start."""
    n = len(dst)
    for i, s in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += s * gain


def envelope(n, attack, decay, sustain=0.0, release=0.0, hold=0.0):
    """Attack, hold, exponential decay towards `sustain`, then a linear release; times in seconds."""
    out = []
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    r = int(release * RATE)
    for i in range(n):
        if i < a:
            v = (i / a) ** 2  # a soft start, no click
        elif i < a + h:
            v = 1.0
        else:
            t = (i - a - h) / RATE
            v = sustain + (1.0 - sustain) * math.exp(-t / decay) if decay > 0 else sustain
        if r and i >= n - r:
            v *= (n - i) / r
        out.append(v)
    return out


def partials(freq, seconds, layers, phase_rng=None, vibrato=0.0, vibrato_rate=5.0):
    """Sum of sine partials: layers is a list of (ratio, gain, decay seconds)."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for ratio, gain, decay in layers:
        f = freq * ratio
        if f >= RATE / 2:
            continue
        phase = phase_rng.random() * TAU if phase_rng else 0.0
        step = TAU * f / RATE
        for i in range(n):
            t = i / RATE
            wobble = 1.0 + vibrato * math.sin(TAU * vibrato_rate * t)
            out[i] += gain * math.exp(-t / decay) * math.sin(phase)
            phase += step * wobble
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def one_pole_lowpass(x, cutoff):
    out = []
    a = math.exp(-TAU * cutoff / RATE)
    y = 0.0
    for s in x:
        y = (1.0 - a) * s + a * y
        out.append(y)
    return out


def highpass(x, cutoff):
    low = one_pole_lowpass(x, cutoff)
    return [s - l for s, l in zip(x, low)]


def bandpass(x, centre, q):
    """RBJ band-pass biquad (constant peak gain); centre may be a number or a list per frame."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for i, s in enumerate(x):
        f = centre[i] if isinstance(centre, list) else centre
        w = TAU * f / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        b0 = alpha / a0
        b2 = -alpha / a0
        a1 = -2.0 * math.cos(w) / a0
        a2 = (1.0 - alpha) / a0
        y = b0 * s + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, s
        y2, y1 = y1, y
        out.append(y)
    return out


def shaped(x, env):
    return [s * e for s, e in zip(x, env)]


def pitch_drop(start, end, seconds, decay, gain=1.0):
    """A sine gliding from start to end Hz: the body of a thud or a footstep."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = end + (start - end) * math.exp(-t / (decay * 0.5))
        phase += TAU * f / RATE
        out.append(gain * math.exp(-t / decay) * math.sin(phase))
    return out


def fade_edges(x, seconds=0.003):
    n = min(len(x) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / n
        x[i] *= g
        x[-1 - i] *= g
    return x


def seamless(x, overlap):
    """Folds the last `overlap` seconds over the start with an equal-power cross-fade, so the sound
    loops without a seam; the result is shorter by the overlap."""
    n = int(overlap * RATE)
    body = x[:-n]
    tail = x[-n:]
    for i in range(n):
        t = i / n
        body[i] = body[i] * math.sin(0.5 * math.pi * t) + tail[i] * math.cos(0.5 * math.pi * t)
    return body


def normalise(x, peak_db):
    peak = max(abs(s) for s in x) or 1.0
    gain = 10.0 ** (peak_db / 20.0) / peak
    return [s * gain for s in x]


def note(name):
    """Hz of a note name such as "A4", "F#3"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


# Bell-like partials: a struck bar's inharmonic overtones, the higher ones dying sooner.
BELL = [(1.0, 1.0, 0.9), (2.0, 0.35, 0.5), (2.76, 0.30, 0.35), (5.40, 0.14, 0.18), (8.93, 0.06, 0.09)]


def bell(freq, seconds, rng, decay_scale=1.0):
    layers = [(r, g, d * decay_scale) for r, g, d in BELL]
    body = partials(freq, seconds, layers, rng)
    strike = shaped(bandpass(noise(seconds, rng), freq * 3.0, 2.0), envelope(len(body), 0.001, 0.012))
    out = [b + 0.25 * s for b, s in zip(body, strike)]
    return shaped(out, envelope(len(out), 0.002, 10.0, 1.0, release=0.05))


# --- the sounds -------------------------------------------------------------------------------------


def music_loop():
    """A calm loop of four chords, 4 s each: soft pads, a plucked line and a low root."""
    rng = random.Random(11)
    bar = 4.0
    chords = [
        ["D3", "A3", "F#4", "C#5"],  # Dmaj7
        ["B2", "F#3", "D4", "A4"],  # Bm7
        ["G2", "D3", "B3", "F#4"],  # Gmaj7
        ["A2", "E3", "C#4", "G4"],  # A7
    ]
    melody = [
        ["F#5", "A5", "E5", "D5"],
        ["D5", "F#5", "C#5", "B4"],
        ["B4", "D5", "F#5", "E5"],
        ["C#5", "E5", "A4", None],
    ]
    out = silence(bar * len(chords))
    for k, chord in enumerate(chords):
        start = int(k * bar * RATE)
        for j, name in enumerate(chord):
            f = note(name)
            # Each pad voice is two slightly detuned partial stacks: slow beating, no static tone.
            pad = [0.0] * int((bar + 1.5) * RATE)
            for detune in (0.997, 1.003):
                layer = partials(f * detune, bar + 1.5, [(1, 1.0, 60), (2, 0.3, 40), (3, 0.12, 30)], rng,
                                 vibrato=0.0015, vibrato_rate=0.3 + 0.1 * j)
                mix_into(pad, layer)
            pad = shaped(pad, envelope(len(pad), 1.2, 60, 1.0, release=1.6))
            mix_into(out, pad, start, 0.16 if j else 0.22, wrap=True)
        root = note(chord[0]) / 2.0
        bass = partials(root, bar, [(1, 1.0, 2.5), (2, 0.25, 1.0)], rng)
        bass = shaped(bass, envelope(len(bass), 0.05, 3.0, 0.0, release=0.4))
        mix_into(out, bass, start, 0.30, wrap=True)
        for b, name in enumerate(melody[k]):
            if not name:
                continue
            f = note(name)
            pluck = partials(f, 2.2, [(1, 1.0, 0.7), (2, 0.45, 0.35), (3, 0.2, 0.2), (4.02, 0.1, 0.12)], rng)
            click = shaped(bandpass(noise(2.2, rng), 2.0 * f, 3.0), envelope(len(pluck), 0.001, 0.01))
            pluck = [p + 0.3 * c for p, c in zip(pluck, click)]
            pluck = shaped(pluck, envelope(len(pluck), 0.004, 10.0, 1.0, release=0.3))
            mix_into(out, pluck, start + int(b * RATE), 0.12, wrap=True)
    # A faint bed of air so the loop never falls fully silent between notes.
    air = one_pole_lowpass(highpass(noise(len(out) / RATE, rng), 300.0), 1800.0)
    mix_into(out, air, 0, 0.01)
    return normalise(out, -10.0)


def wind_loop():
    """Wind over a sea of cloud: noise through a wandering band-pass, with slow gusts; 8 s loop."""
    rng = random.Random(23)
    length = 8.0
    overlap = 1.0
    n = int((length + overlap) * RATE)
    base = noise(n / RATE, rng)
    gust = []
    centre = []
    for i in range(n):
        t = i / RATE
        # Periods that divide the loop's length keep the modulation continuous across the seam.
        g = 0.55 + 0.25 * math.sin(TAU * t / 8.0) + 0.15 * math.sin(TAU * t / 2.0 + 1.3) + 0.05 * math.sin(
            TAU * t / 0.5 + 0.4)
        gust.append(g)
        centre.append(420.0 + 260.0 * math.sin(TAU * t / 4.0 + 0.7) + 120.0 * math.sin(TAU * t / 1.6))
    low = bandpass(base, centre, 0.9)
    whistle = bandpass(base, [c * 3.1 for c in centre], 12.0)
    out = [(0.9 * l + 0.12 * w) * g for l, w, g in zip(low, whistle, gust)]
    out = one_pole_lowpass(out, 2500.0)
    return normalise(seamless(out, overlap), -8.0)


def footstep(seed, pitch):
    """A soft step on turf: a low thump with a short crunch of filtered noise."""
    rng = random.Random(seed)
    seconds = 0.16
    thump = pitch_drop(140.0 * pitch, 70.0 * pitch, seconds, 0.03)
    crunch = bandpass(noise(seconds, rng), 1400.0 * pitch, 0.8)
    crunch = shaped(crunch, envelope(len(crunch), 0.002, 0.025))
    grit = shaped(highpass(noise(seconds, rng), 3000.0), envelope(len(crunch), 0.001, 0.008))
    out = [0.9 * a + 0.6 * b + 0.2 * c for a, b, c in zip(thump, crunch, grit)]
    return normalise(fade_edges(out), -6.0)


def thud(seed, weight):
    """Something heavy landing: a falling low body, a dull slap and a short wooden ring."""
    rng = random.Random(seed)
    seconds = 0.45 + 0.25 * weight
    body = pitch_drop(110.0 - 30.0 * weight, 42.0, seconds, 0.09 + 0.08 * weight)
    slap = one_pole_lowpass(noise(seconds, rng), 900.0)
    slap = shaped(slap, envelope(len(slap), 0.001, 0.035))
    ring = partials(190.0 - 40.0 * weight, seconds, [(1, 1.0, 0.08), (2.3, 0.5, 0.05), (3.9, 0.2, 0.03)], rng)
    out = [1.0 * a + 0.9 * b + 0.25 * c for a, b, c in zip(body, slap, ring)]
    return normalise(fade_edges(out), -4.0 if weight > 0.5 else -6.0)


def machine_loop():
    """A crank or winch worked by hand: ratchet clicks over a low gear hum; 2 s loop."""
    rng = random.Random(41)
    length = 2.0
    out = silence(length)
    n = len(out)
    hum = partials(55.0, length, [(1, 1.0, 1e9), (2, 0.5, 1e9), (3, 0.35, 1e9), (5, 0.12, 1e9)], rng,
                   vibrato=0.004, vibrato_rate=2.0)  # 2 Hz wobble: four whole cycles a loop
    grind = bandpass(noise(length, rng), 600.0, 1.5)
    for i in range(n):
        t = i / RATE
        churn = 0.7 + 0.3 * math.sin(TAU * t * 2.0)
        out[i] += (0.25 * hum[i] + 0.18 * grind[i]) * churn
    clicks = 8  # one a tooth
    for k in range(clicks):
        at = int(k * n / clicks + rng.uniform(-0.004, 0.004) * RATE)
        tick = partials(2300.0 + rng.uniform(-120, 120), 0.05, [(1, 1.0, 0.012), (1.73, 0.6, 0.008), (2.9, 0.3, 0.005)], rng)
        snap = shaped(highpass(noise(0.05, rng), 2500.0), envelope(len(tick), 0.0005, 0.004))
        mix_into(out, [a + 0.8 * b for a, b in zip(tick, snap)], at % n, 0.5, wrap=True)
    return normalise(out, -6.0)


def machine_clunk():
    """A lever or gate reaching its stop: metal knock with a ring and a low body."""
    rng = random.Random(43)
    seconds = 0.6
    knock = partials(410.0, seconds, [(1, 1.0, 0.12), (2.41, 0.7, 0.09), (3.97, 0.4, 0.06), (6.1, 0.2, 0.03)], rng)
    body = pitch_drop(120.0, 60.0, seconds, 0.08)
    hit = shaped(one_pole_lowpass(noise(seconds, rng), 3000.0), envelope(int(seconds * RATE), 0.0005, 0.01))
    out = [0.6 * a + 0.8 * b + 0.5 * c for a, b, c in zip(knock, body, hit)]
    return normalise(fade_edges(out), -4.0)


def arpeggio(names, spacing, seconds, rng, decay_scale=1.0, gains=None):
    out = silence(seconds)
    for i, name in enumerate(names):
        b = bell(note(name), seconds - i * spacing, rng, decay_scale)
        mix_into(out, b, int(i * spacing * RATE), gains[i] if gains else 1.0)
    return out


def chime_point():
    """A point picked up: two quick bright bell notes, up a fifth."""
    rng = random.Random(61)
    return normalise(fade_edges(arpeggio(["E6", "B6"], 0.07, 0.9, rng, 0.6)), -4.0)


def chime_time():
    """Extra time picked up: three notes rising, with a soft shimmer."""
    rng = random.Random(67)
    out = arpeggio(["G5", "D6", "G6"], 0.06, 1.1, rng, 0.7, [0.9, 0.9, 1.0])
    shimmer = shaped(bandpass(noise(1.1, rng), 6000.0, 4.0), envelope(int(1.1 * RATE), 0.05, 0.25))
    mix_into(out, shimmer, 0, 0.15)
    return normalise(fade_edges(out), -4.0)


def chime_checkpoint():
    """A checkpoint reached: a warm major arpeggio that rings on."""
    rng = random.Random(71)
    out = arpeggio(["C5", "E5", "G5", "C6"], 0.11, 1.8, rng, 1.4, [1.0, 0.9, 0.85, 0.8])
    return normalise(fade_edges(out), -3.0)


def chime_exit():
    """The exit taken: a rising arpeggio over a sustained chord, like a small fanfare."""
    rng = random.Random(73)
    seconds = 2.6
    out = arpeggio(["D5", "F#5", "A5", "D6", "F#6"], 0.1, seconds, rng, 1.8)
    pad = [0.0] * int(seconds * RATE)
    for name in ("D4", "A4", "F#5"):
        mix_into(pad, partials(note(name), seconds, [(1, 1.0, 1.5), (2, 0.4, 1.0), (3, 0.15, 0.6)], rng))
    pad = shaped(pad, envelope(len(pad), 0.25, 1.2, 0.0, release=0.4))
    mix_into(out, pad, int(0.3 * RATE), 0.35)
    return normalise(fade_edges(out), -2.0)


def tick():
    """A clock's tick for the last ten seconds: a small woodblock, dry and clear."""
    rng = random.Random(83)
    seconds = 0.09
    block = partials(1750.0, seconds, [(1, 1.0, 0.018), (1.58, 0.5, 0.012), (2.76, 0.25, 0.007)], rng)
    knock = shaped(bandpass(noise(seconds, rng), 3200.0, 2.0), envelope(len(block), 0.0005, 0.004))
    out = [a + 0.6 * b for a, b in zip(block, knock)]
    return normalise(fade_edges(out, 0.002), -6.0)


def click():
    """A button pressed: a soft, short tock with a tiny transient."""
    rng = random.Random(89)
    seconds = 0.06
    tock = partials(880.0, seconds, [(1, 1.0, 0.012), (2.1, 0.35, 0.006), (3.3, 0.15, 0.004)], rng)
    tap = shaped(bandpass(noise(seconds, rng), 4000.0, 1.5), envelope(len(tock), 0.0003, 0.002))
    out = [a + 0.5 * b for a, b in zip(tock, tap)]
    return normalise(fade_edges(out, 0.0015), -8.0)


SOUNDS = {
    "music_loop": music_loop,
    "wind_loop": wind_loop,
    "footstep_1": lambda: footstep(1, 1.0),
    "footstep_2": lambda: footstep(2, 0.92),
    "footstep_3": lambda: footstep(3, 1.08),
    "thud_light": lambda: thud(5, 0.2),
    "thud_heavy": lambda: thud(6, 1.0),
    "machine_loop": machine_loop,
    "machine_clunk": machine_clunk,
    "chime_point": chime_point,
    "chime_time": chime_time,
    "chime_checkpoint": chime_checkpoint,
    "chime_exit": chime_exit,
    "tick": tick,
    "click": click,
}


def write_wav(path, samples):
    frames = bytearray()
    for s in samples:
        v = max(-32767, min(32767, int(round(s * 32767.0))))
        frames += struct.pack("<h", v)
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    os.replace(tmp, path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "resources", "audio"))
    parser.add_argument("--only", nargs="*", help="names of the sounds to make (default: all)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        if args.only and name not in args.only:
            continue
        samples = make()
        peak = max(abs(s) for s in samples)
        assert peak < 10.0 ** (-1.0 / 20.0), name + " peaks above -1 dBFS"
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        print("%-18s %6.2f s  peak %6.1f dBFS" % (name, len(samples) / RATE, 20.0 * math.log10(peak)))


if __name__ == "__main__":
    main()

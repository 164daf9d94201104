#!/usr/bin/env python3
"""Synthesises the game's twelve sound clips into content/Sounds/.

Every clip is a 16-bit mono WAV at 22050 Hz, made from sines, noise and a
few simple filters, then brought to one common loudness (the loudest 50 ms
window at the same RMS level, with a peak ceiling) so that no sound jumps
out of the mix. The noise is seeded: running the tool again gives the same
bytes.

    python3 tools/make_sounds.py            # writes content/Sounds/*.wav
    python3 tools/make_sounds.py --out DIR  # somewhere else
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
TARGET_RMS = 0.16      # loudest 50 ms window, about -16 dBFS
PEAK_CEILING = 0.89    # about -1 dBFS
WINDOW = int(0.05 * RATE)
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(dest, src, at_seconds=0.0, gain=1.0):
    """Adds src into dest starting at a time, growing dest when needed."""
    start = int(at_seconds * RATE)
    end = start + len(src)
    if end > len(dest):
        dest.extend([0.0] * (end - len(dest)))
    for i, v in enumerate(src):
        dest[start + i] += v * gain
    return dest


def note(freq):
    """Frequency of a note name such as 'C5' or 'F#4' (A4 = 440 Hz)."""
    names = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}
    semis = names[freq[0]]
    rest = freq[1:]
    if rest.startswith('#'):
        semis += 1
        rest = rest[1:]
    elif rest.startswith('b'):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def envelope(n, attack, decay_rate, release=0.01):
    """Fast attack, exponential decay (per second), short release at the end."""
    out = []
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    for i in range(n):
        t = i / RATE
        e = min(1.0, i / a) * math.exp(-decay_rate * t)
        if i > n - r:
            e *= (n - i) / r
        out.append(e)
    return out


def bell(freq, seconds, decay=6.0, partials=((1.0, 1.0), (2.0, 0.5), (3.01, 0.25), (4.2, 0.12))):
    """A struck tone: a few partials, the higher ones dying faster."""
    n = int(seconds * RATE)
    out = [0.0] * n
    a = int(0.003 * RATE)
    for ratio, amp in partials:
        f = freq * ratio
        if f >= RATE / 2:
            continue
        d = decay * (1.0 + 0.6 * (ratio - 1.0))
        w = TAU * f / RATE
        for i in range(n):
            e = min(1.0, i / a) * math.exp(-d * i / RATE)
            out[i] += amp * e * math.sin(w * i)
    return fade_out(out, 0.01)


def pluck(freq, seconds, decay=5.0, brightness=0.35):
    """A soft plucked tone: fundamental plus a little second and third."""
    return bell(freq, seconds, decay, ((1.0, 1.0), (2.0, brightness), (3.0, brightness * 0.4)))


def sweep(f0, f1, seconds, decay=0.0):
    """A sine gliding exponentially from f0 to f1."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        x = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** x
        phase += TAU * f / RATE
        out.append(math.sin(phase) * math.exp(-decay * i / RATE))
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff may be a number or a function of the sample index."""
    out = []
    y = 0.0
    for i, x in enumerate(samples):
        c = cutoff(i) if callable(cutoff) else cutoff
        k = 1.0 - math.exp(-TAU * c / RATE)
        y += k * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def bandpass(samples, centre, q):
    """Constant-peak band-pass biquad; centre may be a function of the index."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(samples):
        f = centre(i) if callable(centre) else centre
        w = TAU * min(f, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2.0 * q)
        b0, b2 = alpha, -alpha
        a0, a1, a2 = 1.0 + alpha, -2.0 * math.cos(w), 1.0 - alpha
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def shape(samples, env):
    return [s * e for s, e in zip(samples, env)]


def fade_in(samples, seconds):
    n = min(len(samples), max(1, int(seconds * RATE)))
    for i in range(n):
        samples[i] *= i / n
    return samples


def fade_out(samples, seconds):
    n = min(len(samples), max(1, int(seconds * RATE)))
    for i in range(n):
        samples[len(samples) - 1 - i] *= i / n
    return samples


# ---------------------------------------------------------------- the sounds

def game_start(rng):
    # A bright rising arpeggio that ends on the octave: "off you go".
    out = silence(0.7)
    for k, name in enumerate(['C5', 'E5', 'G5', 'C6']):
        mix_into(out, pluck(note(name), 0.45, decay=7.0, brightness=0.5), 0.08 * k, 1.0 if k < 3 else 1.2)
    return fade_out(out, 0.05)


def goal(rng):
    # The crowd: noise in the voice band, swelling and dying away, with a
    # slow flutter of many voices; over it a major chord rings out.
    seconds = 1.4
    n = int(seconds * RATE)
    crowd = bandpass(noise(seconds, rng), lambda i: 900.0 + 500.0 * math.sin(TAU * 1.7 * i / RATE), 0.8)
    crowd = lowpass(lowpass(crowd, 3000.0), 3000.0)  # no hiss above the voices
    env = []
    for i in range(n):
        t = i / RATE
        swell = min(1.0, t / 0.12) * math.exp(-1.6 * max(0.0, t - 0.12))
        flutter = 0.8 + 0.2 * math.sin(TAU * 7.0 * t + 2.0 * math.sin(TAU * 1.3 * t))
        env.append(swell * flutter)
    out = shape(crowd, env)
    for name in ['C5', 'E5', 'G5', 'C6']:
        mix_into(out, bell(note(name), 1.2, decay=2.5), 0.02, 0.35)
    return fade_out(fade_in(out, 0.01), 0.15)


def collitem(rng):
    # A soft knock: a short falling low tone with a little click on top.
    out = sweep(220.0, 90.0, 0.14, decay=30.0)
    click = lowpass(noise(0.012, rng), 3000.0)
    mix_into(out, fade_out(click, 0.008), 0.0, 0.5)
    return fade_out(fade_in(out, 0.002), 0.03)


def fly(rng):
    # The kick: a thump; then the air: noise through a band rising in pitch.
    seconds = 0.45
    out = silence(seconds)
    mix_into(out, sweep(140.0, 45.0, 0.12, decay=25.0), 0.0, 1.0)
    whoosh = noise(0.4, rng)
    n = len(whoosh)
    rise = lambda i: 500.0 + 2500.0 * (i / n) ** 1.5
    whoosh = bandpass(whoosh, rise, 1.2)
    whoosh = lowpass(whoosh, lambda i: 1.5 * rise(i))  # soft air, not hiss
    env = [math.sin(math.pi * (i / n)) ** 2 for i in range(n)]
    mix_into(out, shape(whoosh, env), 0.03, 1.6)
    return fade_out(fade_in(out, 0.002), 0.04)


def slide_tackle(rng):
    # Studs on grass: low-passed noise with an uneven, scraping grain that
    # drags to a stop.
    seconds = 0.5
    n = int(seconds * RATE)
    scrape = lowpass(noise(seconds, rng), lambda i: 2500.0 - 1800.0 * (i / n))
    scrape = highpass(scrape, 150.0)
    grain = lowpass([rng.uniform(0.3, 1.0) for _ in range(n)], 60.0)
    env = [min(1.0, (i / RATE) / 0.03) * (1.0 - i / n) ** 1.3 for i in range(n)]
    out = [s * g * e for s, g, e in zip(scrape, grain, env)]
    return fade_out(out, 0.03)


def get_coin(rng):
    # Two bright bell tones, the second a fourth higher.
    out = silence(0.5)
    bright = ((1.0, 1.0), (2.0, 0.35), (3.0, 0.2), (5.4, 0.08))
    mix_into(out, bell(note('B5'), 0.2, decay=14.0, partials=bright), 0.0, 0.8)
    mix_into(out, bell(note('E6'), 0.42, decay=8.0, partials=bright), 0.08, 1.0)
    return fade_out(out, 0.04)


def win(rng):
    # A short fanfare: up the major triad, then a held chord.
    out = silence(1.3)
    for k, name in enumerate(['G4', 'C5', 'E5']):
        mix_into(out, pluck(note(name), 0.3, decay=6.0, brightness=0.6), 0.12 * k)
    for name in ['C5', 'E5', 'G5', 'C6']:
        mix_into(out, bell(note(name), 0.95, decay=3.0), 0.36, 0.5)
    return fade_out(out, 0.1)


def lose(rng):
    # Soft and falling, in minor: it was close.
    out = silence(1.1)
    for k, name in enumerate(['E5', 'D5', 'C5', 'A4']):
        length = 0.35 if k < 3 else 0.7
        mix_into(out, pluck(note(name), length, decay=4.0, brightness=0.2), 0.18 * k)
    return fade_out(out, 0.1)


def get_ball(rng):
    # A sparkle running up two octaves, closing on a chord.
    out = silence(0.85)
    scale = ['C5', 'E5', 'G5', 'B5', 'D6', 'E6', 'G6']
    for k, name in enumerate(scale):
        mix_into(out, bell(note(name), 0.25, decay=12.0), 0.045 * k, 0.55)
    for name in ['C5', 'G5', 'E6']:
        mix_into(out, bell(note(name), 0.55, decay=4.0), 0.34, 0.5)
    return fade_out(out, 0.08)


def get_ram_ball(rng):
    # A lucky draw: a quick random twinkle, then a bright resolve.
    out = silence(0.95)
    pool = ['E6', 'G6', 'A6', 'C7', 'D6']
    for k in range(8):
        mix_into(out, bell(note(rng.choice(pool)), 0.12, decay=25.0), 0.035 * k, 0.35)
    for name in ['F5', 'A5', 'C6', 'F6']:
        mix_into(out, bell(note(name), 0.6, decay=3.5), 0.32, 0.45)
    return fade_out(out, 0.08)


def touch_ui(rng):
    # A soft click: a tiny tick of filtered noise and a quick high blip.
    out = shape(sweep(1500.0, 1100.0, 0.05), envelope(int(0.05 * RATE), 0.001, 90.0, 0.005))
    tick = lowpass(noise(0.006, rng), 4000.0)
    mix_into(out, fade_out(tick, 0.004), 0.0, 0.4)
    return fade_in(out, 0.002)


def background(rng):
    # Calm music that loops without a seam: every partial completes a whole
    # number of cycles in the loop, the two chords cross-fade on a cosine of
    # the loop's period, and plucked notes that ring past the end wrap round
    # to the start.
    seconds = 4.0
    n = int(seconds * RATE)
    out = [0.0] * n

    def whole_cycles(f):
        return round(f * seconds) / seconds

    chords = [['C4', 'E4', 'G4', 'B4'], ['A3', 'C4', 'E4', 'G4']]
    for c, chord in enumerate(chords):
        for name in chord:
            for ratio, amp in ((1.0, 1.0), (2.0, 0.2)):
                f = whole_cycles(note(name) * ratio)
                w = TAU * f / RATE
                # A gentle beating partner a quarter hertz away keeps the pad alive.
                w2 = TAU * (f + 0.25) / RATE
                for i in range(n):
                    mixw = 0.5 + 0.5 * math.cos(TAU * i / n)
                    weight = mixw if c == 0 else 1.0 - mixw
                    out[i] += 0.12 * amp * weight * (math.sin(w * i) + 0.5 * math.sin(w2 * i))
    melody = [('E5', 0.0), ('G5', 0.5), ('B5', 1.0), ('G5', 1.5), ('E5', 2.0), ('C5', 2.5), ('E5', 3.0), ('A4', 3.5)]
    for name, at in melody:
        tone = pluck(note(name), 1.0, decay=3.5, brightness=0.25)
        start = int(at * RATE)
        for i, v in enumerate(tone):
            out[(start + i) % n] += 0.5 * v
    return out


SOUNDS = [
    ('GameStart', game_start, False),
    ('Goal', goal, False),
    ('Collitem', collitem, False),
    ('Fly', fly, False),
    ('SlideTackle', slide_tackle, False),
    ('GetCoin', get_coin, False),
    ('Win', win, False),
    ('Lose', lose, False),
    ('GetBall', get_ball, False),
    ('GetRamBall', get_ram_ball, False),
    ('TouchUI', touch_ui, False),
    ('BG', background, True),
]


# ---------------------------------------------------------------- loudness and output

def loudest_window_rms(samples):
    best = 0.0
    step = max(1, WINDOW // 4)
    for start in range(0, max(1, len(samples) - WINDOW + 1), step):
        chunk = samples[start:start + WINDOW]
        rms = math.sqrt(sum(v * v for v in chunk) / len(chunk))
        best = max(best, rms)
    return best


def normalise(samples):
    rms = loudest_window_rms(samples)
    peak = max(abs(v) for v in samples)
    gain = min(TARGET_RMS / rms, PEAK_CEILING / peak)
    return [v * gain for v in samples]


def write_wav(path, samples):
    frames = b''.join(struct.pack('<h', max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def db(x):
    return 20.0 * math.log10(max(x, 1e-9))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--out', default=os.path.join(here, '..', 'content', 'Sounds'))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    total = 0
    print(f"{'sound':<12} {'seconds':>7} {'peak dB':>8} {'loud dB':>8} {'bytes':>7}")
    for index, (name, make, _loops) in enumerate(SOUNDS):
        rng = random.Random(1000 + index)
        samples = normalise(make(rng))
        path = os.path.join(args.out, name + '.wav')
        write_wav(path, samples)
        size = os.path.getsize(path)
        total += size
        print(f"{name:<12} {len(samples) / RATE:7.2f} {db(max(abs(v) for v in samples)):8.1f} "
              f"{db(loudest_window_rms(samples)):8.1f} {size:7d}")
    print(f"{'total':<12} {'':>7} {'':>8} {'':>8} {total:7d}")


if __name__ == '__main__':
    main()

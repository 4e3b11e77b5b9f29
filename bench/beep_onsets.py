#!/usr/bin/env python3
"""Finds the beeps in a recording of a run and compares them with the ideal
schedule: the first beep (the start signal) plus the lap times since.

    beep_onsets.py REC.raw LAP_DISTANCE BEEPS [--every]

REC.raw: signed 16-bit little-endian mono at 44100 Hz (parec --format=s16le
--channels=1). The run is the standard test from stage 1 with the given lap
distance (metres); BEEPS is how many beeps the run should sound, the start
signal included. Prints how many were heard and the error of each against the
schedule, the constant latency taken out (the first beep's)."""

import array
import struct
import sys

RATE = 44100
SPEEDS = [8.0, 8.0, 9.0, 9.5, 10.0, 10.5, 11.0, 11.5, 12.0, 12.5, 13.0,
          13.5, 14.0, 14.5, 15.0, 15.5, 16.0, 16.5, 17.0, 17.5, 18.0, 18.5]
LAPS = [7, 7, 8, 8, 8, 9, 9, 10, 10, 10, 11, 11, 12, 12, 13, 13, 13, 14, 14, 15, 15, 15]


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def lap_times(distance, count):
    times, stage, in_stage = [], 1, 0
    for _ in range(count):
        times.append(single(distance / (single(SPEEDS[stage]) * 1000 * (1 / 3600))))
        in_stage += 1
        if in_stage >= LAPS[stage]:
            stage, in_stage = min(stage + 1, 21), 0
    return times


def onsets(samples):
    # Envelope in 1 ms blocks; an onset is the first sample above a tenth of
    # the loudest level after at least 100 ms below it.
    peak = max(abs(s) for s in samples) or 1
    threshold = peak // 10
    found, quiet, block = [], 100, RATE // 1000
    for start in range(0, len(samples) - block, block):
        loud = max(abs(s) for s in samples[start:start + block]) >= threshold
        if loud and quiet >= 100:
            i = start
            while abs(samples[i]) < threshold:
                i += 1
            found.append(i / RATE)
        quiet = 0 if loud else quiet + 1
    return found


def main():
    path, distance, expected = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    heard = onsets(samples)
    print("beeps expected %d, heard %d" % (expected, len(heard)))
    if not heard:
        return
    ideal = [heard[0]]
    for lap in lap_times(distance, len(heard) - 1):
        ideal.append(ideal[-1] + lap)
    errors = [(h - i) * 1000 for h, i in zip(heard, ideal)]
    mags = sorted(abs(e) for e in errors)
    print("error against the schedule (ms): mean %+.2f  max |e| %.2f  p99 |e| %.2f  span %.2f" % (
        sum(errors) / len(errors), mags[-1], mags[min(len(mags) - 1, int(0.99 * len(mags)))],
        max(errors) - min(errors)))
    print("drift at the last beep: %+.2f ms" % errors[-1])
    if "--every" in sys.argv:
        for k, e in enumerate(errors):
            print("  beep %3d at %8.3f s  %+7.2f ms" % (k, heard[k], e))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Tables and a chart from the host benchmark's JSON output.

Prints, for throughput and for latency, the median time per call of each
class beside its baseline (the opaque identity call for the integer classes and
random words, the bare widening-addition-narrowing chain for the adjusted
classes) and the ratio to it; with --plot, draws them as a bar chart.
"""
import argparse
import json

CLASSES = [  # (set, baseline, goal as a ratio to the baseline)
    ("small", "identity_bits/random", 1.2),
    ("adjusted", "bare_chain/adjusted", 1.5),
    ("adjusted_positive", "bare_chain/adjusted", 1.5),
    ("integral", "identity_bits/random", 1.2),
    ("saturated", "identity_bits/random", 1.2),
    ("random", "identity_bits/random", 1.5),
]
MODES = ("throughput", "latency")
BASELINES = ("identity_bits/random", "bare_chain/adjusted")


def medians(path):
    with open(path) as f:
        data = json.load(f)
    out = {}
    context = dict(data.get("context", {}))
    for b in data["benchmarks"]:
        context.setdefault("repetitions", b.get("repetitions", "?"))
        if b.get("aggregate_name", "median") == "median" and "per_call" in b:
            out[b["run_name"]] = b["per_call"] * 1e9  # ns
    return out, context


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("json")
    ap.add_argument("--plot", help="PNG to draw")
    args = ap.parse_args()
    ns, context = medians(args.json)

    print(f"host: {context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz, "
          f"medians of {context.get('repetitions', '?')} repetitions, ns per call\n")
    print("| class | throughput | ratio | latency | ratio | goal |")
    print("|---|---:|---:|---:|---:|---:|")
    for name in BASELINES:
        t, l = ns[f"throughput/{name}"], ns[f"latency/{name}"]
        print(f"| baseline: {name.split('/')[0]} | {t:.2f} | | {l:.2f} | | |")
    for klass, baseline, goal in CLASSES:
        cells = []
        for mode in MODES:
            v = ns[f"{mode}/lroundf/{klass}"]
            cells += [f"{v:.2f}", f"{v / ns[f'{mode}/{baseline}']:.2f}"]
        print(f"| {klass} | {' | '.join(cells)} | {goal} x {baseline.split('/')[0]} |")

    if args.plot:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt

        labels = [name.split("/")[0] for name in BASELINES] + [k for k, _, _ in CLASSES]
        keys = [f"{{}}/{name}" for name in BASELINES] + [f"{{}}/lroundf/{k}" for k, _, _ in CLASSES]
        fig, ax = plt.subplots(figsize=(9, 4.5))
        width = 0.4
        for i, mode in enumerate(MODES):
            values = [ns[k.format(mode)] for k in keys]
            xs = [j + (i - 0.5) * width for j in range(len(keys))]
            bars = ax.bar(xs, values, width, label=mode)
            for j in range(len(BASELINES)):
                bars[j].set_hatch("//")
        ax.set_xticks(range(len(keys)), labels, rotation=25, ha="right")
        ax.set_ylabel("ns per call (median)")
        ax.set_title("lroundf on the host, by class of input, beside the baselines (hatched)")
        ax.legend()
        fig.tight_layout()
        fig.savefig(args.plot, dpi=100)


if __name__ == "__main__":
    main()

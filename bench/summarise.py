#!/usr/bin/env python3
"""Tables of min/median/max over several runs of our Google Benchmark programs.

    summarise.py run1.json run2.json run3.json

Each file is one run (--benchmark_out=<file> --benchmark_out_format=json); a
file made with --benchmark_repetitions counts each repetition as a run.
Ratios are taken inside each run first (both sides measured in the same run),
then summarised over the runs.
"""
import json
import re
import statistics
import sys
from collections import defaultdict


def load_runs(paths):
    """[{benchmark name: entry}] with one dict per run."""
    runs = []
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        by_repetition = defaultdict(dict)
        for b in data["benchmarks"]:
            if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            name = re.sub(r"(/min_time:[0-9.]+|/min_warmup_time:[0-9.]+|/iterations:[0-9]+|/manual_time)", "", b["run_name"])
            by_repetition[b.get("repetition_index", 0)][name] = b
        runs.extend(by_repetition[k] for k in sorted(by_repetition))
    return runs


def ms(entry):
    factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
    return entry["real_time"] * factor


def spread(values, fmt="{:.2f}"):
    values = [v for v in values if v is not None]
    if not values:
        return "-"
    return "/".join(fmt.format(v) for v in (min(values), statistics.median(values), max(values)))


def per_run(runs, fn):
    out = []
    for run in runs:
        try:
            out.append(fn(run))
        except (KeyError, ZeroDivisionError):
            out.append(None)
    return out


def cipher_tables(runs):
    members = ["EncryptString", "DecryptString", "Encripta", "Desencripta"]
    classes = sorted({n.split("/")[1] for n in runs[0] if n.split("/")[0] in members})
    if not classes:
        return
    print("### Text members and selector (min/median/max of the runs)\n")
    print("vs_cmp = comparison time / ours (>= 0.5 wanted); 8M/1M = time at 8 MiB / time at 1 MiB (<= 10 wanted)\n")
    print("| member | class | 100 B us | vs_cmp 100 B | vs_cmp 64 KiB | vs_cmp 16 MiB | MB/s 16 MiB | 8M/1M |")
    print("|---|---|---|---|---|---|---|---|")
    for m in members:
        for c in classes:
            key = f"{m}/{c}/"
            if key + "100" not in runs[0]:
                continue
            print("| {} | {} | {} | {} | {} | {} | {} | {} |".format(
                m, c,
                spread(per_run(runs, lambda r: ms(r[key + "100"]) * 1000)),
                spread(per_run(runs, lambda r: r[key + "100"]["vs_cmp"])),
                spread(per_run(runs, lambda r: r[key + "65536"]["vs_cmp"])),
                spread(per_run(runs, lambda r: r[key + "16777216"]["vs_cmp"])),
                spread(per_run(runs, lambda r: r[key + "16777216"]["bytes_per_second"] / 1e6), "{:.0f}"),
                spread(per_run(runs, lambda r: ms(r[key + "8388608"]) / ms(r[key + "1048576"]))),
            ))
    print("\n### Encrypting 100 B against decrypting it (same run; <= 3 wanted)\n")
    print("| class | EncryptString/DecryptString | Encripta/Desencripta |")
    print("|---|---|---|")
    for c in classes:
        print("| {} | {} | {} |".format(
            c,
            spread(per_run(runs, lambda r: ms(r[f"EncryptString/{c}/100"]) / ms(r[f"DecryptString/{c}/100"]))),
            spread(per_run(runs, lambda r: ms(r[f"Encripta/{c}/100"]) / ms(r[f"Desencripta/{c}/100"]))),
        ))
    print()


def hex_table(runs):
    if "EncodeHex/1048576" not in runs[0]:
        return
    print("### EncodeHex / DecodeHex\n")
    print("MB/s of data bytes; vs_floor = ours / fresh output of the same size written whole (<= 1.5 wanted at 16 MiB)\n")
    print("| function | MB/s 1 MiB | MB/s 16 MiB | vs_floor 16 MiB | floor ms 16 MiB | vs_advised_floor 16 MiB | 8M/1M |")
    print("|---|---|---|---|---|---|---|")
    for f in ("EncodeHex", "DecodeHex"):
        print("| {} | {} | {} | {} | {} | {} | {} |".format(
            f,
            spread(per_run(runs, lambda r: r[f + "/1048576"]["bytes_per_second"] / 1e6), "{:.0f}"),
            spread(per_run(runs, lambda r: r[f + "/16777216"]["bytes_per_second"] / 1e6), "{:.0f}"),
            spread(per_run(runs, lambda r: r[f + "/16777216"]["vs_floor"])),
            spread(per_run(runs, lambda r: r[f + "/16777216"]["floor_ms"]), "{:.0f}"),
            spread(per_run(runs, lambda r: r[f + "/16777216"]["vs_advised_floor"])),
            spread(per_run(runs, lambda r: ms(r[f + "/8388608"]) / ms(r[f + "/1048576"]))),
        ))
    print()


def other_table(runs):
    skip = re.compile(r"^(EncryptString|DecryptString|Encripta|Desencripta|EncodeHex|DecodeHex)/")
    names = [n for n in runs[0] if not skip.match(n)]
    if not names:
        return
    counters = sorted({k for n in names for k in runs[0][n]
                       if k.endswith("ratio") or k.startswith("time_ratio") or k.endswith("_ms") or k.startswith("vs_")})
    print("### Other benchmarks (ms; counters min/median/max)\n")
    print("| benchmark | ms | " + " | ".join(counters) + " |")
    print("|---|---|" + "---|" * len(counters))
    for n in names:
        cells = [spread(per_run(runs, lambda r: r[n].get(k)) if k in runs[0][n] else []) for k in counters]
        print("| {} | {} | {} |".format(n, spread(per_run(runs, lambda r: ms(r[n]))), " | ".join(cells)))
    print()


def main(paths):
    runs = load_runs(paths)
    if not runs:
        sys.exit("no runs")
    print(f"{len(runs)} run(s)\n")
    cipher_tables(runs)
    hex_table(runs)
    other_table(runs)


if __name__ == "__main__":
    main(sys.argv[1:])

"""Appends the bench's figures to build/bench/figures.jsonl, one JSON object a line
({"area", "figure", "value", "goal", "met"}), which the summary at the end of `make bench` reads.
Lines are only ever appended: other benches write to the same file in the same run."""
import json
import os
import statistics

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PATH = os.environ.get("ZORVIK_BENCH_FIGURES", os.path.join(REPO, "build/bench/figures.jsonl"))


def append(rows):
    os.makedirs(os.path.dirname(PATH), exist_ok=True)
    with open(PATH, "a", encoding="utf-8") as f:
        for row in rows:
            f.write(json.dumps(row, ensure_ascii=False) + "\n")


def round_ratios(ours, theirs):
    """Median of the per-round ratios ours[i] / theirs[i] (rounds where either is missing are left
    out) and their spread {"min", "max", "n"}; (None, None) without a complete round."""
    ratios = [a / b for a, b in zip(ours, theirs) if a is not None and b]
    if not ratios:
        return None, None
    return statistics.median(ratios), {"min": round(min(ratios), 3), "max": round(max(ratios), 3), "n": len(ratios)}


def ratio_row(area, figure, ours, theirs, bound=None):
    """One figure line for a ratio taken round by round, with its goal (at most `bound`) if any."""
    value, spread = round_ratios(ours, theirs)
    if value is None:
        return []
    return [{"area": area, "figure": figure, "value": round(value, 3),
             "goal": f"≤ {bound:.2f}" if bound is not None else "—",
             "met": (value <= bound) if bound is not None else None, "spread": spread}]


def memory_rows(zorvik, chromium, surf):
    """Private dirty memory of the whole tree on the sign-in page (medians, MiB) against chromium's
    (goal: no more) and surf's (no goal)."""
    rows = []
    if zorvik is not None and chromium:
        r = zorvik / chromium
        rows.append({"area": "memory", "figure": "private dirty, sign-in page, Zorvik ÷ chromium",
                     "value": round(r, 3), "goal": "≤ 1.00", "met": r <= 1.0})
    if zorvik is not None and surf:
        rows.append({"area": "memory", "figure": "private dirty, sign-in page, Zorvik ÷ surf",
                     "value": round(zorvik / surf, 3), "goal": "—", "met": None})
    return rows

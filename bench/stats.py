"""Small helpers for the figures: medians and spreads of repeated measurements."""
import statistics


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def spread(values):
    """(min, max) of the measurements that were taken, or None."""
    values = [v for v in values if v is not None]
    return (min(values), max(values)) if values else None


def ratio(ours, theirs):
    if ours is None or theirs is None or theirs == 0:
        return None
    return ours / theirs

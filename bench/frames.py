"""What a program's window shows over time, as read from the screen, and when it was painted.

A recorder thread grabs the window's rectangle every few milliseconds and keeps each frame that
differs from the one before, with the time it was first seen. Afterwards:
  - first frame: the first one that is not blank (more than a few colours);
  - painted: the first frame that already looks like the settled page (at least PAINTED_SHARE of
    its pixels equal to the last frame's), the moment the operator sees the page as it stays.
"""
import array
import threading
import time

from screen import Screen

PAINTED_SHARE = 0.9
_BLANK_COLOURS = 3


def colours(frame, step=16):
    """Distinct colours among every `step`-th pixel."""
    pixels = memoryview(frame).cast("I")
    return len(set(pixels[::step]))


def share_equal(a, b):
    """Share of pixels that are equal in two frames of the same size."""
    pa, pb = array.array("I", a), array.array("I", b)
    same = sum(1 for x, y in zip(pa, pb) if x == y)
    return same / max(1, len(pa))


class Recorder:
    def __init__(self, rect, every=0.008):
        self.rect = rect
        self.every = every
        self.frames = []  # (monotonic seconds, frame bytes)
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def stop(self):
        self._stop.set()
        if self._thread.is_alive():
            self._thread.join()

    def _run(self):
        screen = Screen()
        try:
            last = None
            while not self._stop.is_set():
                t = time.monotonic()
                frame = screen.grab(*self.rect)
                if frame != last:
                    self.frames.append((t, frame))
                    last = frame
                self._stop.wait(self.every)
        finally:
            screen.close()

    def last_change(self):
        return self.frames[-1][0] if self.frames else None

    def first_frame(self):
        """Time of the first frame that is not blank, or None."""
        for t, frame in self.frames:
            if colours(frame) > _BLANK_COLOURS:
                return t
        return None

    def wait_settled(self, quiet, at_least, timeout):
        """Waits until a non-blank frame has been seen, `at_least` seconds have passed since it and
        the screen has not changed for `quiet` seconds; False when `timeout` passes first."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            first = self.first_frame()
            now = time.monotonic()
            if first is not None and now - first >= at_least and now - self.last_change() >= quiet:
                return True
            time.sleep(0.05)
        return False

    def painted(self):
        """Time of the first frame that looks like the last one, or None."""
        if not self.frames:
            return None
        final = self.frames[-1][1]
        if colours(final) <= _BLANK_COLOURS:
            return None
        for t, frame in self.frames:
            if colours(frame) > _BLANK_COLOURS and share_equal(frame, final) >= PAINTED_SHARE:
                return t
        return None

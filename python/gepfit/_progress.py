"""What `verbose` prints while a fit runs, from the Python thread."""

import sys
import time


class Progress:
    """Prints each improvement (verbose >= 1) and, at most once a second,
    a line of the generation, the best R-square and each island's best
    (verbose >= 2), the information of gepfit's progress line."""

    def __init__(self, verbose, generations, stream=None):
        self.verbose = verbose
        self.generations = generations
        self.stream = stream if stream is not None else sys.stdout
        self.last = 0.0

    def __call__(self, lines, moved, generation, best, islands, seconds):
        for line in lines:
            print(line, file=self.stream, flush=True)
        if self.verbose < 2 or not moved:
            return
        now = time.monotonic()
        if now - self.last < 1.0:
            return
        self.last = now
        # Without a limit of its own the run shows none.
        limit = f"/{self.generations}" if self.generations else ""
        text = f"generation {generation}{limit}  best R-square {best:.6f}"
        if islands:
            text += "  islands " + " ".join(f"{r:.4f}" for r in islands)
        print(f"{text}  {seconds:.1f} s", file=self.stream, flush=True)

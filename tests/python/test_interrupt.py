"""Ctrl-C during fit: the search stops at its next generation, the model
found so far is kept, and KeyboardInterrupt is raised again."""

import _thread
import signal
import threading

import numpy as np
import pytest

import gepfit


def interrupt_main_with_sigint(main_id):
    signal.pthread_kill(main_id, signal.SIGINT)


def interrupt_main_in_python(main_id):
    _thread.interrupt_main()


@pytest.mark.parametrize("search", ["extended", "classic"])
@pytest.mark.parametrize("send", [interrupt_main_with_sigint, interrupt_main_in_python])
def test_ctrl_c_keeps_the_best_model(search, send):
    rng = np.random.default_rng(0)
    X = rng.normal(size=(400, 4))
    y = rng.normal(size=400)  # noise: no search ends early on its own
    model = gepfit.Regressor(
        search=search, generations=10**7, target=0.999999, n_jobs=1, passes=1
    )
    timer = threading.Timer(0.5, send, args=(threading.main_thread().ident,))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            model.fit(X, y)
    finally:
        timer.cancel()
    assert model.interrupted_
    assert model.model_
    assert np.all(np.isfinite(model.predict(X)))

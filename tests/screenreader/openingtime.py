#!/usr/bin/python3
"""How long the questionnaire takes to open, one build of Quillon against
another, measured in the same run on the same desktop.

    openingtime.py <baseline quillon> <quillon> [repetitions]

Each repetition opens member 1's questionnaire once in each program, in a
shuffled order, so that whatever disturbs the machine for a while disturbs
both alike. Two rounds:
  with a screen reader: a listener for Orca's events on the bus; from the
      key until the bus reports statement 1 focused;
  without a screen reader: accessibility switched off, as most users have
      it; from the key until the window has the keyboard.
Prints the load average, the medians and the ratio program / baseline with
its 95 % bootstrap interval.
"""

import os
import random
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

FIRST_STATEMENT = "1. Es fällt mir leicht, mich anderen gegenüber zu öffnen."
POLL_S = 0.005
BOOTSTRAP_ROUNDS = 2000


def set_accessibility(enabled):
    desktop.bus_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                     "org.a11y.Status", "IsEnabled", "<%s>" % ("true" if enabled else "false"))


def ready_for_member_one(desk, quillon, recorder):
    program = desk.start_program(quillon, accessible=recorder is not None)
    desktop.wait_for_active_window("Bestätigung")
    desktop.key("Return")
    desktop.wait_for_active_window("Ermittlung des Quillons Orvane")
    desktop.type_text("1")
    desktop.key("Tab")
    time.sleep(1.0)
    if recorder:
        recorder.wait_quiet(1.0, 60)
    return program


def open_questionnaire(recorder):
    """Seconds from the key until the questionnaire is there for the user."""
    mark = recorder.mark() if recorder else 0
    start = time.monotonic()
    desktop.key("space")
    if recorder:
        event = recorder.wait_for(lambda e: e.type == "object:state-changed:focused" and e.detail1 == 1
                                  and e.name == FIRST_STATEMENT, 120, "statement 1 focused", mark)
        return event.time - start
    while desktop.active_window_title() != "Ermittlung des Quillons":
        time.sleep(POLL_S)
    return time.monotonic() - start


def measure(desk, programs, repetitions, recorder):
    samples = {name: [] for name in programs}
    for _ in range(repetitions):
        order = list(programs.items())
        random.shuffle(order)
        for name, quillon in order:
            program = ready_for_member_one(desk, quillon, recorder)
            samples[name].append(open_questionnaire(recorder))
            desktop.stop(program)
    return samples


def ratio_interval(baseline, program):
    pairs = list(zip(baseline, program))
    ratios = []
    for _ in range(BOOTSTRAP_ROUNDS):
        pick = [random.choice(pairs) for _ in pairs]
        ratios.append(statistics.median(p for _, p in pick) / statistics.median(b for b, _ in pick))
    ratios.sort()
    return ratios[int(0.025 * len(ratios))], ratios[int(0.975 * len(ratios)) - 1]


def report(title, samples):
    baseline, program = samples["baseline"], samples["program"]
    low, high = ratio_interval(baseline, program)
    print("%s: baseline median %.3f s, program median %.3f s, ratio %.3f (95 %% interval %.3f .. %.3f), n = %d"
          % (title, statistics.median(baseline), statistics.median(program),
             statistics.median(program) / statistics.median(baseline), low, high, len(program)), flush=True)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    programs = {"baseline": os.path.abspath(sys.argv[1]), "program": os.path.abspath(sys.argv[2])}
    repetitions = int(sys.argv[3]) if len(sys.argv) == 4 else 10
    desktop.in_session()
    with desktop.Desktop() as desk:
        print("Load average before: %s" % " ".join(open("/proc/loadavg").read().split()[:3]), flush=True)
        import busevents
        recorder = busevents.Recorder(os.path.basename(path) for path in programs.values())
        report("with a screen reader", measure(desk, programs, repetitions, recorder))
        recorder.close()
        # Switching accessibility off may end the accessibility bus: last.
        set_accessibility(False)
        report("without a screen reader", measure(desk, programs, repetitions, None))
        print("Load average after: %s" % " ".join(open("/proc/loadavg").read().split()[:3]), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""What a start costs, for the calculator beside the floor (the smallest Qt
program with the same controls), on the X server and session bus that
bench/startup.sh and bench/startup_cost.sh start.

  startup_probe.py time TOBRIN FLOOR TITLE RUNS
      Interleaved runs, so that the machine's load falls on both alike:
      exec to the first mapped window ("map"), to the first quiet 200 ms
      after it ("idle"), the CPU time of all threads until idle, and the
      resident memory then. Medians and their ratio.
  startup_probe.py cost TOBRIN FLOOR TITLE
      Figures that do not depend on load: instructions to the map and to
      idle (valgrind's callgrind), minor page faults, system calls, shared
      objects mapped and files opened until idle. One run each. With
      STARTUP_PROBE_KEEP=DIR, callgrind's two parts are kept there
      (PROGRAM.1 to the map, PROGRAM.2 from the map to idle).
  startup_probe.py idle PID
      Returns once PID has used no CPU for 200 ms.
"""

import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

QUIET_S = 0.2  # idle: no CPU used for this long
# Each millisecond: polled every 5 ms, a start's idle moved in steps of a
# seventh of the whole, and a median of them said 1.00 or 1.15 by chance.
POLL_S = 0.001
# A thread's wake-up to look at a timer is not work: below this much CPU in
# the quiet window, the program counts as idle.
QUIET_CPU_NS = 300_000


def visible(title):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def cpu_ns(pid):
    """CPU time of every thread of pid, in nanoseconds (schedstat's first field)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return total


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def minor_faults(pid):
    with open(f"/proc/{pid}/stat") as f:
        # Fields after the command's closing parenthesis; minflt is the 10th
        # field of the line, the 8th after it.
        return int(f.read().rsplit(")", 1)[1].split()[7])


def shared_objects(pid):
    objects = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            path = line.split(maxsplit=5)[-1].strip()
            if re.search(r"\.so(\.|$)", path):
                objects.add(path)
    return len(objects)


def wait_map(proc, title, limit_s, log=None):
    deadline = time.monotonic() + limit_s
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            # What the program said, without valgrind's own lines.
            said = "".join(l for l in open(log) if not l.startswith("==")) if log else ""
            sys.exit(f"{proc.args[0]} ended before its window appeared\n{said}")
        if visible(title):
            return time.monotonic()
        time.sleep(POLL_S)
    sys.exit(f"{proc.args[0]}: no window after {limit_s} s")


def wait_idle(pid, quiet_s, poll_s, quiet_cpu_ns):
    """Returns (the moment the last work before a quiet stretch ended, CPU then)."""
    last_work, last_cpu = time.monotonic(), cpu_ns(pid)
    while True:
        time.sleep(poll_s)
        now, cpu = time.monotonic(), cpu_ns(pid)
        if cpu - last_cpu > quiet_cpu_ns:
            last_work, last_cpu = now, cpu
        elif now - last_work >= quiet_s:
            return last_work, last_cpu


def end(proc):
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def command(program, title):
    """The floor is given the calculator's title, as text, not as the pattern."""
    if program.endswith("empty_window"):
        return [program, re.sub(r"[\^$\\]", "", title)]
    return [program]


def timed_run(program, title):
    start = time.monotonic()
    proc = subprocess.Popen(command(program, title), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        mapped = wait_map(proc, title, 20)
        idle, cpu = wait_idle(proc.pid, QUIET_S, POLL_S, QUIET_CPU_NS)
        rss = status_kib(proc.pid, "VmRSS")
    finally:
        end(proc)
    return {"map": (mapped - start) * 1e3, "idle": (max(idle, mapped) - start) * 1e3,
            "cpu": cpu / 1e6, "rss": rss / 1024}


def time_mode(tobrin, floor, title, runs):
    names = {"Tobrin": tobrin, "the Qt floor": floor}
    figures = {name: [] for name in names}
    for run in range(1, runs + 1):
        for name, program in names.items():
            f = timed_run(program, title)
            figures[name].append(f)
            print(f"run {run}, {name}: map {f['map']:.1f} ms, idle {f['idle']:.1f} ms, "
                  f"CPU {f['cpu']:.1f} ms, RSS {f['rss']:.1f} MiB", flush=True)
    print()
    print(f"median of {runs} | map (ms) | idle (ms) | CPU (ms) | RSS (MiB)")
    print("--- | --- | --- | --- | ---")
    med = {name: {k: statistics.median(f[k] for f in runs_) for k in ("map", "idle", "cpu", "rss")}
           for name, runs_ in figures.items()}
    for name, m in med.items():
        print(f"{name} | {m['map']:.1f} | {m['idle']:.1f} | {m['cpu']:.1f} | {m['rss']:.1f}")
    t, f = med["Tobrin"], med["the Qt floor"]
    print("ratio | " + " | ".join(f"{t[k] / f[k]:.2f}" for k in ("map", "idle", "cpu", "rss")))


def callgrind_totals(path):
    with open(path) as f:
        for line in f:
            if line.startswith("totals:"):
                return int(line.split()[1])
    return 0


def control(pid, label, scratch, part):
    """Has callgrind write what it counted since the last dump, labelled, and
    waits until it has: a program that sleeps in poll() takes the request
    only once vgdb wakes it."""
    path = os.path.join(scratch, f"callgrind.{pid}.{part}")
    # vgdb lists a program only once valgrind's gdbserver has started in it,
    # which can be after a quick window has appeared.
    for _ in range(100):
        r = subprocess.run(["callgrind_control", "--dump=" + label, str(pid)],
                           capture_output=True, text=True)
        if "OK." in r.stdout:
            break
        time.sleep(0.1)
    for _ in range(600):
        if os.path.exists(path):
            return
        time.sleep(0.05)
    sys.exit(f"callgrind wrote no dump '{label}'")


def instructions(program, title, scratch):
    """Instructions to the map and to idle, counted by callgrind."""
    out = os.path.join(scratch, "callgrind.%p")
    argv = command(program, title)
    log = open(os.path.join(scratch, "valgrind.log"), "w")
    proc = subprocess.Popen(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                             "--trace-children=no"] + argv,
                            stdout=subprocess.DEVNULL, stderr=log)
    try:
        wait_map(proc, title, 300, log.name)
        control(proc.pid, "map", scratch, 1)
        # Under valgrind everything is some 50 times slower: a second of
        # quiet stands for the 200 ms.
        wait_idle(proc.pid, 1.0, 0.05, 5 * QUIET_CPU_NS)
        control(proc.pid, "idle", scratch, 2)
    finally:
        end(proc)
    parts = {}
    for name in os.listdir(scratch):
        if name.startswith(f"callgrind.{proc.pid}."):
            with open(os.path.join(scratch, name)) as f:
                trigger = re.search(r"^desc: Trigger: dump (\w+)", f.read(), re.M)
            if trigger:
                parts[trigger.group(1)] = callgrind_totals(os.path.join(scratch, name))
    if set(parts) != {"map", "idle"}:
        sys.exit(f"callgrind wrote {sorted(os.listdir(scratch))}, parts {parts}")
    keep = os.environ.get("STARTUP_PROBE_KEEP")
    if keep:  # for callgrind_annotate: where the instructions went
        os.makedirs(keep, exist_ok=True)
        for name in os.listdir(scratch):
            if name.startswith(f"callgrind.{proc.pid}."):
                shutil.copy(os.path.join(scratch, name),
                            os.path.join(keep, os.path.basename(program) + name[len(f"callgrind.{proc.pid}"):]))
    to_map = parts["map"]
    return to_map, to_map + parts.get("idle", 0)


def traced(program, title, scratch):
    """Faults and shared objects at idle in a plain run; system calls and
    files opened until idle in a run under strace."""
    argv = command(program, title)
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_map(proc, title, 20)
        wait_idle(proc.pid, QUIET_S, POLL_S, QUIET_CPU_NS)
        faults, objects = minor_faults(proc.pid), shared_objects(proc.pid)
    finally:
        end(proc)
    log = os.path.join(scratch, "strace.log")
    proc = subprocess.Popen(["strace", "-f", "-qq", "-o", log] + argv,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_map(proc, title, 60)
        # strace itself is the process waited on; its tracee's CPU shows in
        # its own, so the quiet is judged on the program by name.
        child = int(subprocess.run(["pgrep", "-P", str(proc.pid)], capture_output=True,
                                   text=True).stdout.split()[0])
        wait_idle(child, 0.5, 0.02, QUIET_CPU_NS)
        with open(log) as f:
            lines = f.read().splitlines()
        # strace, ended, lets its program go on: the program is ended first.
        os.kill(child, signal.SIGTERM)
    finally:
        end(proc)
    calls = [l for l in lines if "resumed>" not in l and not re.match(r"^\d+\s+(\+\+\+|---)", l)]
    opened = [l for l in calls if re.search(r"\bopen(at)?\(", l) and not re.search(r"= -1 ", l)]
    return faults, len(calls), objects, len(opened)


def cost_mode(tobrin, floor, title):
    rows = {}
    for name, program in (("Tobrin", tobrin), ("the Qt floor", floor)):
        with tempfile.TemporaryDirectory(dir=os.environ.get("TMPDIR")) as scratch:
            to_map, to_idle = instructions(program, title, scratch)
            faults, calls, objects, opened = traced(program, title, scratch)
        rows[name] = (to_map / 1e6, to_idle / 1e6, faults, calls, objects, opened)
    print("| instructions to map (M) | to idle (M) | minor faults | system calls | "
          "shared objects | files opened")
    print("--- | --- | --- | --- | --- | --- | ---")
    for name, r in rows.items():
        print(f"{name} | {r[0]:.1f} | {r[1]:.1f} | {r[2]} | {r[3]} | {r[4]} | {r[5]}")
    t, f = rows["Tobrin"], rows["the Qt floor"]
    print("ratio | " + " | ".join(f"{a / b:.2f}" if b else "-" for a, b in zip(t, f)))


def main():
    if sys.argv[1] == "idle":  # idle PID: returns once PID has been quiet for 200 ms
        wait_idle(int(sys.argv[2]), QUIET_S, POLL_S, QUIET_CPU_NS)
        return
    mode, tobrin, floor, title = sys.argv[1:5]
    if mode == "time":
        time_mode(tobrin, floor, title, int(sys.argv[5]))
    else:
        cost_mode(tobrin, floor, title)


if __name__ == "__main__":
    main()

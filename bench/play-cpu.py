#!/usr/bin/env python3
"""How much of the machine `forecourt play` takes: the process's CPU time per thread over a stretch of
play in a window on a virtual X server (Xvfb), as a share of one core.

    bench/play-cpu.py                      # all three cases, 20 s each, build/forecourt
    bench/play-cpu.py --case full --seconds 30 --renderer software
    bench/play-cpu.py --binary OTHER/forecourt --case start

Cases: "start" is a new game (splash, loading, the station with its tutorial), "full" a station with
every place built (bench/full-station.drive), "minimised" the full station with its window taken off
the screen (unmapped, as a desktop does when it is minimised) after the warm-up. Each case runs in
a fresh home folder, so no settings or save of your own are read or changed. Needs Xvfb and xdotool.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TICKS = os.sysconf("SC_CLK_TCK")


def free_display():
    """A display number no X server uses, held by a lock file for as long as this process lives."""
    import fcntl

    for n in range(150, 400):
        lock = open(f"/tmp/forecourt-xvfb-{n}.lock", "w")
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            lock.close()
            continue
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            lock.close()
            continue
        return n, lock
    sys.exit("play-cpu: no free display number")


def thread_times(pid):
    """{tid: (name, seconds of CPU)} for every thread of the process."""
    out = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return out
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                stat = f.read()
            with open(f"/proc/{pid}/task/{tid}/comm") as f:
                name = f.read().strip()
        except (FileNotFoundError, ProcessLookupError):
            continue
        fields = stat[stat.rindex(")") + 2 :].split()
        out[int(tid)] = (name, (int(fields[11]) + int(fields[12])) / TICKS)
    return out


def process_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        stat = f.read()
    fields = stat[stat.rindex(")") + 2 :].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def run_case(args, case, display):
    home = tempfile.mkdtemp(prefix="forecourt-play-cpu-")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/config", XDG_DATA_HOME=f"{home}/data",
               DISPLAY=f":{display}", SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", ""))
    if not env["SDL_AUDIODRIVER"]:
        del env["SDL_AUDIODRIVER"]
    store = f"{home}/save.db"
    try:
        if args.max_fps:
            os.makedirs(env["XDG_CONFIG_HOME"] + "/forecourt")
            with open(env["XDG_CONFIG_HOME"] + "/forecourt/settings.json", "w") as f:
                f.write('{"maxFps": %d}\n' % args.max_fps)
        if case in ("full", "minimised"):
            subprocess.run([args.binary, "drive", "--store", store, os.path.join(HERE, "full-station.drive")],
                           env=env, check=True, stdout=subprocess.DEVNULL)
        command = [args.binary, "play", "--store", store, "--seconds", str(args.warmup + args.seconds + 5)]
        if args.renderer:
            command += ["--renderer", args.renderer]
        game = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        time.sleep(args.warmup)
        if game.poll() is not None:
            sys.exit(f"play-cpu: the game ended early: {game.stderr.read()}")
        if case == "minimised":
            windows = subprocess.run(["xdotool", "search", "--sync", "--pid", str(game.pid)], env=env,
                                     capture_output=True, text=True, timeout=10).stdout.split()
            for w in windows:
                subprocess.run(["xdotool", "windowunmap", w], env=env, check=True)
            time.sleep(2)
        before, cpu0, wall0 = thread_times(game.pid), process_seconds(game.pid), time.monotonic()
        time.sleep(args.seconds)
        after, cpu1, wall1 = thread_times(game.pid), process_seconds(game.pid), time.monotonic()
        game.send_signal(signal.SIGTERM)
        try:
            game.wait(timeout=10)
        except subprocess.TimeoutExpired:
            game.kill()
        wall = wall1 - wall0
        print(f"{case}: {100 * (cpu1 - cpu0) / wall:.1f} % of one core over {wall:.1f} s "
              f"({len(after)} threads)")
        rows = []
        for tid, (name, seconds) in after.items():
            spent = seconds - before.get(tid, (name, 0))[1]
            rows.append((spent, tid, name))
        for spent, tid, name in sorted(rows, reverse=True):
            if spent > 0 or args.all_threads:
                print(f"  {name:<16} {tid:>8}  {100 * spent / wall:6.2f} %")
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--binary", default=os.path.join(HERE, "..", "build", "forecourt"))
    p.add_argument("--case", choices=["start", "full", "minimised", "all"], default="all")
    p.add_argument("--seconds", type=float, default=20, help="the stretch that is measured")
    p.add_argument("--warmup", type=float, default=12, help="seconds of play before it (splash, loading)")
    p.add_argument("--renderer", help="passed to play --renderer")
    p.add_argument("--max-fps", type=int, help="written to the settings as maxFps")
    p.add_argument("--all-threads", action="store_true", help="list threads that used no time too")
    args = p.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"play-cpu: needs {tool}")
    display, lock = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1200x1100x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(300):
            if os.path.exists(f"/tmp/.X11-unix/X{display}"):
                break
            time.sleep(0.02)
        for case in (["start", "full", "minimised"] if args.case == "all" else [args.case]):
            run_case(args, case, display)
    finally:
        xvfb.terminate()
        xvfb.wait()
        lock.close()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Wall time and resident memory of a command and every process it starts.

    bench/treemem.py [--interval SECONDS] COMMAND [ARGUMENTS...]

Runs COMMAND and prints one line once it has ended:

    wall S  largest MB  tree MB  processes N

wall: from starting COMMAND until it ended (processes it left behind are
waited for, up to five seconds, then killed, outside the time); largest: the
peak resident memory of the largest single process of the tree (the kernel's
own figure, from getrusage of the children, exact); tree: the peak of the sum
of the proportional set sizes of every process of the tree at once (a page
that n processes share counts 1/n in each), sampled from /proc every
--interval seconds (default 0.01); processes: how many took part. MB are
10^6 bytes.
Exits with COMMAND's status.
"""
import ctypes
import os
import resource
import signal
import sys
import time

PR_SET_CHILD_SUBREAPER = 36


def parents():
    """Every process's parent, from /proc."""
    result = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                stat = f.read()
        except OSError:
            continue
        # The command's name may hold spaces and parentheses: the fields follow the last ')'.
        fields = stat[stat.rindex(b")") + 2 :].split()
        result[int(entry)] = int(fields[1])
    return result


def descendants(root):
    children = {}
    for pid, parent in parents().items():
        children.setdefault(parent, []).append(pid)
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def proportional(pid):
    """The process's proportional set size in bytes."""
    try:
        with open(f"/proc/{pid}/smaps_rollup", "rb") as f:
            for line in f:
                if line.startswith(b"Pss:"):
                    return int(line.split()[1]) * 1024
    except (OSError, IndexError, ValueError):
        pass
    return 0


def main(argv):
    interval = 0.01
    if len(argv) > 2 and argv[1] == "--interval":
        interval = float(argv[2])
        argv = argv[:1] + argv[3:]
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    # Processes whose parent ends before them come to us, so that they are
    # measured and waited for too.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)

    start = time.monotonic()
    pid = os.fork()
    if pid == 0:
        try:
            os.execvp(argv[1], argv[1:])
        except OSError as error:
            print(f"treemem.py: cannot start {argv[1]}: {error}", file=sys.stderr)
        os._exit(127)
    seen, tree_peak, status, wall = set(), 0, None, None
    while status is None:
        members = descendants(os.getpid())[1:]
        seen.update(members)
        tree_peak = max(tree_peak, sum(proportional(member) for member in members))
        done, code = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            wall = time.monotonic() - start
            status = code
            break
        time.sleep(interval)
    # Reap what it left behind; kill what is still there after a while.
    deadline = time.monotonic() + 5
    while True:
        try:
            done, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            break
        if done:
            continue
        if time.monotonic() > deadline:
            for member in descendants(os.getpid())[1:]:
                try:
                    os.kill(member, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            deadline = float("inf")
        time.sleep(0.02)
    largest = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024
    print(f"wall {wall:.3f} s  largest {largest / 1e6:.1f} MB  tree {tree_peak / 1e6:.1f} MB  processes {len(seen)}")
    return os.waitstatus_to_exitcode(status)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

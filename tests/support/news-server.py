#!/usr/bin/env python3
"""A real news server for one test: INN's innd, run from its own folder.

Usage: news-server.py GROUP...

Writes an INN configuration in a folder of its own (every path inside it,
the server on 127.0.0.1 and a free port; run as root, the server runs as
the news user), the given newsgroups, and starts innd. Prints the port and
the path of its inn.conf (for INNCONF) on a line once the server answers,
or "error: ..." when it cannot start. Stops the server and removes the
folder when its standard input closes, or after a time limit in any case.
"""

import os
import pwd
import shutil
import tempfile
import grp
import signal
import socket
import subprocess
import sys
import time

INN_BIN = "/usr/lib/news/bin"
TIME_LIMIT = 600


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write(path, text):
    with open(path, "w", encoding="ascii") as f:
        f.write(text)


def server_user():
    """innd will not run as root: then it runs as the news user."""
    if os.getuid() == 0:
        return "news", "news"
    return (pwd.getpwuid(os.getuid()).pw_name,
            grp.getgrgid(os.getgid()).gr_name)


def hand_over(folder):
    if os.getuid() != 0:
        return
    uid = pwd.getpwnam("news").pw_uid
    gid = grp.getgrnam("news").gr_gid
    for top, folders, files in os.walk(folder):
        os.chown(top, uid, gid)
        for name in files:
            os.chown(os.path.join(top, name), uid, gid)


def quoted(value):
    if value.isalnum() or value.replace(".", "").replace("/", "").isalnum():
        return value
    return '"%s"' % value


def configure(folder, port, groups):
    paths = {}
    for name in ("etc", "db", "run", "log", "tmp", "spool", "spool/articles",
                 "spool/overview", "spool/incoming", "spool/outgoing",
                 "spool/archive", "filter", "http", "control"):
        path = os.path.join(folder, name)
        os.makedirs(path, exist_ok=True)
        paths[name] = path
    user, group = server_user()
    conf = {
        "domain": "localdomain",
        "pathhost": "tarnwick-test.localdomain",
        "organization": "Tarnwick tests",
        "server": "127.0.0.1",
        "port": str(port),
        "bindaddress": "127.0.0.1",
        "runasuser": user,
        "runasgroup": group,
        "pathnews": folder,
        "pathbin": INN_BIN,
        "pathetc": paths["etc"],
        "pathdb": paths["db"],
        "pathrun": paths["run"],
        "pathlog": paths["log"],
        "pathtmp": paths["tmp"],
        "pathspool": paths["spool"],
        "patharticles": paths["spool/articles"],
        "pathoverview": paths["spool/overview"],
        "pathincoming": paths["spool/incoming"],
        "pathoutgoing": paths["spool/outgoing"],
        "patharchive": paths["spool/archive"],
        "pathfilter": paths["filter"],
        "pathhttp": paths["http"],
        "pathcontrol": paths["control"],
        "mta": "/bin/false %s",
        "hismethod": "hisv6",
        "enableoverview": "true",
        "ovmethod": "tradindexed",
        "wireformat": "true",
        "mergetogroups": "false",
        "nnrpdcheckart": "true",
        "readerswhenstopped": "false",
        "docnfsstat": "false",
        "logsitename": "false",
        "nnrpdauthsender": "false",
        "checkincludedtext": "false",
        "localmaxartsize": "1000000",
        "maxartsize": "1000000",
        "spoolfirst": "false",
        "status": "0",
        "nnrpdloadlimit": "0",
        "timer": "0",
    }
    write(os.path.join(paths["etc"], "inn.conf"),
          "".join("%s: %s\n" % (key, quoted(value))
                  for key, value in conf.items()))
    write(os.path.join(paths["etc"], "newsfeeds"),
          "ME:*,!junk,!control*::\n")
    write(os.path.join(paths["etc"], "incoming.conf"), "")
    write(os.path.join(paths["etc"], "storage.conf"),
          "method tradspool {\n    newsgroups: *\n    class: 0\n}\n")
    write(os.path.join(paths["etc"], "readers.conf"),
          'auth "loopback" {\n    hosts: "127.0.0.1, localhost"\n'
          '    default: "<loopback>"\n}\n'
          'access "loopback" {\n    users: "<loopback>"\n'
          '    newsgroups: "*"\n    access: RP\n}\n')
    write(os.path.join(paths["etc"], "expire.ctl"), "*:A:never:never:never\n")
    write(os.path.join(paths["etc"], "moderators"), "")
    write(os.path.join(paths["etc"], "distributions"), "")
    write(os.path.join(paths["etc"], "control.ctl"), "")
    write(os.path.join(paths["db"], "active"),
          "".join("%s 0000000000 0000000001 %s\n" % (g, flag)
                  for g, flag in [("control", "n"), ("control.cancel", "n"),
                                  ("junk", "n")] + [(g, "y") for g in groups]))
    write(os.path.join(paths["db"], "active.times"), "")
    write(os.path.join(paths["db"], "newsgroups"),
          "".join("%s\tA test group.\n" % g for g in groups))
    write(os.path.join(paths["db"], "history"), "")
    hand_over(folder)
    env = dict(os.environ, INNCONF=os.path.join(paths["etc"], "inn.conf"))
    subprocess.run([os.path.join(INN_BIN, "makedbz"), "-i", "-o"],
                   cwd=paths["db"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return env


def said_in(folder):
    """What innd wrote about itself: its output and its logs."""
    files = [os.path.join(folder, "innd.out")]
    logs = os.path.join(folder, "log")
    files += [os.path.join(logs, name) for name in sorted(os.listdir(logs))]
    lines = []
    for path in files:
        try:
            with open(path, errors="replace") as f:
                lines += [line.strip() for line in f if line.strip()]
        except OSError:
            pass
    return lines[-20:]


def answers(port):
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=2) as s:
            return s.recv(512).startswith(b"20")
    except OSError:
        return False


def main():
    # The server's own folder, which the news user can reach when innd
    # runs as that user; removed when the server stops.
    # Another test may take the free port before innd binds it: then it
    # starts again on another.
    for attempt in range(3):
        folder = tempfile.mkdtemp(prefix="tarnwick-news-")
        os.chmod(folder, 0o755)
        try:
            result = serve(folder, sys.argv[1:], attempt == 2)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        if result is not None:
            return result
    return 1


def serve(folder, groups, last):
    port = free_port()
    try:
        env = configure(folder, port, groups)
    except subprocess.CalledProcessError as error:
        print("error: couldn't make the history: %s"
              % error.stderr.decode(errors="replace").strip(), flush=True)
        return 1
    except OSError as error:
        print("error: couldn't configure INN: %s" % error, flush=True)
        return 1
    log = open(os.path.join(folder, "innd.out"), "w")
    try:
        server = subprocess.Popen([os.path.join(INN_BIN, "innd"), "-f"],
                                  env=env, stdin=subprocess.DEVNULL,
                                  stdout=log, stderr=log)
    except OSError as error:
        print("error: couldn't start innd: %s" % error, flush=True)
        return 1
    end = time.monotonic() + 20
    while not answers(port):
        if server.poll() is not None or time.monotonic() > end:
            if server.poll() is None:
                server.kill()
            log.close()
            if not last:
                return None
            said = " | ".join(said_in(folder))
            print("error: innd didn't start: %s" % said, flush=True)
            return 1
        time.sleep(0.05)
    print(port, env["INNCONF"], flush=True)

    def too_long(*_):
        raise TimeoutError()
    signal.signal(signal.SIGALRM, too_long)
    signal.alarm(TIME_LIMIT)
    try:
        sys.stdin.read()
    except (OSError, TimeoutError):
        pass
    subprocess.run([os.path.join(INN_BIN, "ctlinnd"), "-t", "5", "shutdown",
                    "test over"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    try:
        server.wait(5)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())

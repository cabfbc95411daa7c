#!/usr/bin/env python3
"""Installs the build into a temporary DESTDIR and checks the installed tree.

The program link in bin/, the real program with its QML module beside it,
the icon, desktop entry and metainfo in share/, install-time library search
paths that no longer point into the build tree, nothing written outside the
prefix; then the installed program, started through its link in a throw-away
home, must find its module and put its first page on screen.

Usage: check_install.py BUILD_DIR APP_ID   (needs an X display: run under xvfb-run)
"""

import os
import queue
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

PREFIX = "/opt/tavix-install-check"
FIRST_PAGE_DEADLINE_S = 120


def runpaths(binary):
    dynamic = subprocess.run(["readelf", "-d", str(binary)], capture_output=True, text=True, check=True).stdout
    return [line.split("[", 1)[1].rstrip("]") for line in dynamic.splitlines() if "RUNPATH" in line or "RPATH" in line]


def check_tree(build_dir, root, destdir, app_id, problems):
    link = root / "bin" / "tavix-player"
    if not link.is_symlink():
        problems.append(f"{link} is not a link to the program")
        return None
    program = link.resolve()
    if not (program.is_file() and os.access(program, os.X_OK)):
        problems.append(f"{link} does not lead to an executable program ({program})")
        return None
    if root.resolve() not in program.parents:
        problems.append(f"{link} leads outside the prefix: {program}")
    module = program.parent.parent / "qml" / "Tavix"
    for name in ("qmldir", "Tavix.qmltypes", "libTavix.so", "libTavixplugin.so"):
        if not (module / name).is_file():
            problems.append(f"missing {module / name}")
    share = root / "share"
    for path in (share / "icons/hicolor/scalable/apps" / f"{app_id}.svg",
                 share / "applications" / f"{app_id}.desktop",
                 share / "metainfo" / f"{app_id}.metainfo.xml"):
        if not path.is_file():
            problems.append(f"missing {path}")

    build = str(build_dir.resolve())
    for binary in (program, module / "libTavix.so", module / "libTavixplugin.so"):
        if binary.is_file():
            leaking = [p for p in runpaths(binary) if build in p]
            if leaking:
                problems.append(f"{binary.name} still searches the build tree: {leaking}")

    for path in destdir.rglob("*"):
        if not path.is_dir() and root not in path.parents:
            problems.append(f"installed outside the prefix: {path}")
    return link


def reader(stream, lines):
    for line in iter(stream.readline, ""):
        lines.put(line)
    lines.put(None)


def check_start(link, home, problems):
    environment = {k: v for k, v in os.environ.items()
                   if not k.startswith(("TAVIX_", "XDG_")) and k != "DBUS_SESSION_BUS_ADDRESS"}
    folders = {
        "HOME": home / "home",
        "XDG_CONFIG_HOME": home / "home/.config",
        "XDG_DATA_HOME": home / "home/.local/share",
        "XDG_CACHE_HOME": home / "home/.cache",
        "XDG_STATE_HOME": home / "home/.local/state",
        "XDG_RUNTIME_DIR": home / "runtime",
        "TAVIX_DATA_DIR": home / "data",
        "TAVIX_CONFIG_DIR": home / "config",
    }
    for name, folder in folders.items():
        folder.mkdir(parents=True, exist_ok=True)
        environment[name] = str(folder)
    os.chmod(folders["XDG_RUNTIME_DIR"], 0o700)
    # Nothing answers there: the signed-out start page needs no backend.
    environment["TAVIX_BACKEND_URL"] = "http://127.0.0.1:9"
    environment["QT_QPA_PLATFORM"] = "xcb"
    environment["QT_LOGGING_RULES"] = "tavix.startup.debug=true"

    process = subprocess.Popen([str(link)], env=environment, cwd=folders["HOME"], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
    lines = queue.Queue()
    threading.Thread(target=reader, args=(process.stdout, lines), daemon=True).start()
    output = []
    shown = False
    deadline = time.monotonic() + FIRST_PAGE_DEADLINE_S
    try:
        while not shown:
            try:
                line = lines.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                break
            if line is None:
                break
            output.append(line)
            shown = "first page" in line and "on screen" in line
    finally:
        process.terminate()
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if shown:
        print("the installed program says:", output[-1].strip())
    else:
        problems.append("the installed program did not show its first page; it printed:\n" + "".join(output))


def main():
    build_dir, app_id = Path(sys.argv[1]), sys.argv[2]
    problems = []
    with tempfile.TemporaryDirectory(prefix="tavix-install-") as temp:
        destdir = Path(temp) / "dest"
        environment = dict(os.environ, DESTDIR=str(destdir))
        install = subprocess.run(["cmake", "--install", str(build_dir), "--prefix", PREFIX], env=environment,
                                 capture_output=True, text=True)
        if install.returncode != 0:
            print(install.stdout, install.stderr)
            print("FAIL: cmake --install failed")
            return 1
        root = destdir / PREFIX.lstrip("/")
        link = check_tree(build_dir, root, destdir, app_id, problems)
        if link is not None and not problems:
            check_start(link, Path(temp) / "run", problems)
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

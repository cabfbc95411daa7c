#!/usr/bin/env python3
"""Checks the desktop entry and AppStream metainfo of the app.

Both files name the same app id, program and icon, and the icon file exists;
then desktop-file-validate and `appstreamcli validate --no-net` must accept
them, each where it is installed (scripts/bootstrap installs both).

Usage: check_desktop_files.py ASSETS_DIR APP_ID
"""

import configparser
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path


def main():
    assets, app_id = Path(sys.argv[1]), sys.argv[2]
    desktop = assets / "desktop" / f"{app_id}.desktop"
    metainfo = assets / "desktop" / f"{app_id}.metainfo.xml"
    icon = assets / "brand" / f"{app_id}.svg"
    problems = []

    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop, encoding="utf-8")
    group = entry["Desktop Entry"]
    expected = {"Type": "Application", "Name": "Tavix Player", "Exec": "tavix-player", "Icon": app_id}
    for key, value in expected.items():
        if group.get(key) != value:
            problems.append(f"{desktop.name}: {key}={group.get(key)!r}, expected {value!r}")

    component = ET.parse(metainfo).getroot()
    facts = {
        "id": component.findtext("id"),
        "name": component.findtext("name"),
        "launchable": component.findtext("launchable[@type='desktop-id']"),
        "icon": component.findtext("icon[@type='stock']"),
        "binary": component.findtext("provides/binary"),
    }
    wanted = {"id": app_id, "name": "Tavix Player", "launchable": desktop.name, "icon": app_id,
              "binary": "tavix-player"}
    for key, value in wanted.items():
        if facts[key] != value:
            problems.append(f"{metainfo.name}: {key} is {facts[key]!r}, expected {value!r}")

    if not icon.is_file():
        problems.append(f"no icon file {icon}")

    validators = [
        ("desktop-file-validate", [str(desktop)]),
        ("appstreamcli", ["validate", "--no-net", str(metainfo)]),
    ]
    for tool, arguments in validators:
        path = shutil.which(tool)
        if path is None:
            print(f"{tool} is not installed: not run (scripts/bootstrap installs it)")
            continue
        run = subprocess.run([path, *arguments], capture_output=True, text=True)
        print(f"{tool}: exit {run.returncode}\n{run.stdout}{run.stderr}")
        if run.returncode != 0:
            problems.append(f"{tool} refused the file")

    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

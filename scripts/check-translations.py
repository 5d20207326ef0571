#!/usr/bin/env python3
"""Fails when refreshing the Chinese translations from the sources would lose or lack a text.

Runs lupdate over src/ (every library, not only the windows: their messages reach operators
too) into a copy of translations/tamsel_zh_CN.ts (the file itself stays as
it is) and compares: a text the copy drops is one the code no longer marks for translation in
a way lupdate reads (it would show in English after the next refresh); a text the copy adds
has no Chinese yet.
Usage: scripts/check-translations.py [LUPDATE]   (default /usr/lib/qt6/bin/lupdate)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

lupdate = sys.argv[1] if len(sys.argv) > 1 else "/usr/lib/qt6/bin/lupdate"
ts = "translations/tamsel_zh_CN.ts"


def messages(path):
    found = {}
    for context in ET.parse(path).getroot().findall("context"):
        name = context.find("name").text
        for message in context.findall("message"):
            translation = message.find("translation")
            unfinished = translation is None or translation.get("type") == "unfinished" or not translation.text
            found[(name, message.find("source").text)] = unfinished
    return found


with tempfile.TemporaryDirectory() as folder:
    copy = os.path.join(folder, "copy.ts")
    shutil.copyfile(ts, copy)
    run = subprocess.run([lupdate, "-silent", "-no-obsolete", "-locations", "none", "-I", "src", "src", "-ts", copy],
        check=True,
        capture_output=True,
        text=True,
    )
    before, after = messages(ts), messages(copy)

# lupdate's own complaints: texts it cannot place in a context.
problems = [line for line in run.stderr.splitlines() if line.strip()]
for line in problems:
    print(f"check-translations: {line}", file=sys.stderr)
lost = sorted(set(before) - set(after))
untranslated = sorted(key for key, unfinished in after.items() if unfinished)
for context, source in lost:
    print(f"check-translations: {context}: \"{source}\" would be dropped by lupdate", file=sys.stderr)
for context, source in untranslated:
    print(f"check-translations: {context}: \"{source}\" has no Chinese text", file=sys.stderr)
if problems or lost or untranslated:
    sys.exit(1)
print(f"check-translations: {len(after)} texts, each with its Chinese text")

# Reads a CSV of kestrel-report with Python's csv module and writes its rows for the
# Windows test to compare: one row a line, fields separated by U+001F, UTF-8. The first
# line says whether the file began with a UTF-8 byte-order mark. The result appears
# under its name only once complete.
import csv
import io
import os
import sys

source, result = sys.argv[1], sys.argv[2]
with open(source, "rb") as f:
    data = f.read()
lines = ["bom" if data.startswith(b"\xef\xbb\xbf") else "no bom"]
try:
    text = data.decode("utf-8-sig")
    for row in csv.reader(io.StringIO(text, newline=""), strict=True):
        lines.append("\x1f".join(row))
except (UnicodeDecodeError, csv.Error) as error:
    lines.append("error: %s" % error)
with open(result + ".part", "w", encoding="utf-8", newline="") as f:
    f.write("\n".join(lines) + "\n")
os.replace(result + ".part", result)

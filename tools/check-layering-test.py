#!/usr/bin/env python3
"""Tests of tools/check-layering.py on small fixture trees: a clean tree of
three libraries passes, and each planted include breaking one rule fails
the check with the file, the line, the include and both libraries named."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layering.py")

# TarvoHigh uses TarvoLow; TarvoInner is nested in TarvoLow's folder and uses
# nothing; TarvoLow's tests link TarvoHigh; the program built from
# Runtime/Low/LowMain.cpp links TarvoHigh.
LAYERING = {
    "modules": {
        "TarvoLow": {"folders": ["Runtime/Low"], "test_deps": ["TarvoHigh"]},
        "TarvoHigh": {"folders": ["Runtime/High"], "test_deps": []},
        "TarvoInner": {"folders": ["Runtime/Low/Inner"], "test_deps": []},
    },
    "files": {"Runtime/Low/LowMain.cpp": "TarvoLowProgram"},
    "links": {"TarvoLow": [], "TarvoHigh": ["TarvoLow"], "TarvoInner": [], "TarvoLowProgram": ["TarvoHigh"]},
}
TREE = {
    "Runtime/Low/Low.h": "#pragma once\n#include <cstdint>\n",
    "Runtime/Low/Low.cpp": '#include "Runtime/Low/Low.h"\n#include "Low.h"\n#include "generated/Absent.h"\n',
    "Runtime/Low/LowTestSupport.h": '#pragma once\n#include "Runtime/Low/Low.h"\n',
    "Runtime/Low/Inner/Inner.h": "#pragma once\n",
    "Runtime/High/High.h": '#pragma once\n#include "Runtime/Low/Low.h"\n',
    "Runtime/High/High.cpp": '#include "Runtime/High/High.h"\n',
    "Tests/Support/TestMain.h": "#pragma once\n",
    "tools/Writer/Writer.h": "#pragma once\n",
}

# (what is planted, file, text, the fault it must report or None)
CASES = [
    ("a lower library includes a higher one", "Runtime/Low/Bad.cpp", '#include "Runtime/Low/Low.h"\n#include "Runtime/High/High.h"\n',
     "Runtime/Low/Bad.cpp:2: includes Runtime/High/High.h: TarvoLow may not use TarvoHigh (not among its dependencies)"),
    ("a library nested in another's folder includes its host", "Runtime/Low/Inner/Inner.cpp", '#include "Runtime/Low/Low.h"\n',
     "Runtime/Low/Inner/Inner.cpp:1: includes Runtime/Low/Low.h: TarvoInner may not use TarvoLow (not among its dependencies)"),
    ("an include written relative to the file's folder", "Runtime/Low/Inner/Relative.cpp", '#include "../Low.h"\n',
     "Runtime/Low/Inner/Relative.cpp:1: includes Runtime/Low/Low.h: TarvoInner may not use TarvoLow (not among its dependencies)"),
    ("product code includes the test support", "Runtime/High/Startup.cpp", '#include "Tests/Support/TestMain.h"\n',
     "Runtime/High/Startup.cpp:1: includes Tests/Support/TestMain.h: product code of TarvoHigh includes Tests/"),
    ("product code includes a tool", "Runtime/High/UsesTools.h", '#pragma once\n#include "tools/Writer/Writer.h"\n',
     "Runtime/High/UsesTools.h:2: includes tools/Writer/Writer.h: product code of TarvoHigh includes tools/"),
    ("product code includes a library's test support", "Runtime/High/UsesSupport.cpp", '#include "Runtime/Low/LowTestSupport.h"\n',
     "Runtime/High/UsesSupport.cpp:1: includes Runtime/Low/LowTestSupport.h: product code of TarvoHigh includes test support of TarvoLow"),
    ("a product source in no library's folder", "Runtime/Loose/Loose.cpp", "int loose;\n",
     "Runtime/Loose/Loose.cpp: lies in no library's folder"),
    ("a test includes what its library's tests link", "Runtime/Low/LowTests.cpp",
     '#include "Runtime/High/High.h"\n#include "Runtime/Low/LowTestSupport.h"\n#include "Tests/Support/TestMain.h"\n', None),
    ("a test support header includes what its library's tests link", "Runtime/Low/MoreTestSupport.h",
     '#pragma once\n#include "Runtime/High/High.h"\n', None),
    ("a test includes more than its library's tests link", "Runtime/High/HighTests.cpp", '#include "Runtime/Low/Inner/Inner.h"\n',
     "Runtime/High/HighTests.cpp:1: includes Runtime/Low/Inner/Inner.h: TarvoHigh may not use TarvoInner (not among its tests' dependencies)"),
    ("a program's main left out of its folder's library uses what the program links", "Runtime/Low/LowMain.cpp",
     '#include "Runtime/High/High.h"\n#include "Runtime/Low/Low.h"\n', None),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run_check(root):
    layering = os.path.join(root, "layering.json")
    with open(layering, "w") as f:
        json.dump(LAYERING, f)
    result = subprocess.run([sys.executable, CHECK, "--root", root, "--layering", layering],
                            capture_output=True, text=True, timeout=60)
    faults = [line for line in result.stdout.splitlines() if not line.startswith("check-layering:")]
    return result.returncode, faults


class CheckLayeringTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, TREE)
            self.assertEqual(run_check(root), (0, []))

    def test_each_planted_include_is_named(self):
        for what, path, text, fault in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**TREE, path: text})
                code, faults = run_check(root)
                if fault is None:
                    self.assertEqual((code, faults), (0, []))
                else:
                    self.assertEqual((code, faults), (1, [fault]))

    def test_missing_layering_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            result = subprocess.run([sys.executable, CHECK, "--root", root, "--layering", os.path.join(root, "none.json")],
                                    capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 2)
            self.assertIn("none.json not found", result.stderr)


if __name__ == "__main__":
    unittest.main()

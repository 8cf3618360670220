#!/usr/bin/env python3
"""Checks that every include keeps to the layering the build declares.

The configure step writes <build>/layering.json: each module's folders, the
libraries its tests add, and every project library's direct links. A source
belongs to the module whose folder holds it (the deepest one, for a library
nested in another's tree). The check fails, naming the file, the include and
both libraries, when
  - a library's file includes a header of a library outside its own
    library's transitive dependencies (test files may also use what their
    module's tests link: the test start-ups and fixture writers);
  - a product file (Runtime/, Platform/, Classes/, Scripts/) includes
    anything under Tests/ or tools/, or a test file of a library;
  - a product source lies in no module's folder, or includes a header that
    does.
Test files are the *Tests.cpp sources and the headers named for tests
(*TestSupport.h, *TestClasses.h, ...).

usage: check-layering.py [--root DIR] [--layering FILE]
"""
import argparse
import json
import os
import re
import sys

PRODUCT_ROOTS = ("Runtime", "Platform", "Classes", "Scripts")
SOURCE_EXTENSIONS = (".cpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def is_test_file(path):
    name = os.path.basename(path)
    return name.endswith("Tests.cpp") or (name.endswith(".h") and re.search(r"Test(?!er)", name) is not None)


def is_product(path):
    return path.split("/", 1)[0] in PRODUCT_ROOTS


class Layering:
    def __init__(self, data):
        self.modules = data["modules"]
        self.files = data.get("files", {})
        self.links = data["links"]
        # Deepest folders first, so that a nested library wins over its host.
        self.folders = sorted(((folder.rstrip("/") + "/", name)
                               for name, module in self.modules.items() for folder in module["folders"]),
                              key=lambda entry: -len(entry[0]))
        self._closures = {}

    def owner(self, path):
        """The module whose folder holds the path."""
        for folder, name in self.folders:
            if path.startswith(folder):
                return name
        return None

    def closure(self, target):
        if target not in self._closures:
            reached, pending = {target}, [target]
            while pending:
                for link in self.links.get(pending.pop(), []):
                    if link not in reached:
                        reached.add(link)
                        pending.append(link)
            self._closures[target] = reached
        return self._closures[target]

    def builder(self, path):
        """The target that builds the source: its folder's module, or the
        program (or object library) that builds a file the module leaves out."""
        return self.files.get(path) or self.owner(path)

    def allowed(self, target, path, test):
        """What a source of the target may include: the target's links, and
        for a file a module leaves out, also its folder's module."""
        if target in self.files.values():
            return self.closure(target) | self.allowed(self.owner(path), path, test)
        module = target
        allowed = set(self.closure(module))
        if test:
            for dep in self.modules[module]["test_deps"]:
                allowed |= self.closure(dep)
        return allowed


def resolve(root, including, header):
    """The included file as a path from the root, or None for a header outside the tree."""
    for candidate in (header, os.path.join(os.path.dirname(including), header)):
        candidate = os.path.normpath(candidate)
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def sources(root, layering):
    """Every source of a module's folders and of the product roots, once each."""
    seen = set()
    tops = [folder for folder, _ in layering.folders] + [top + "/" for top in PRODUCT_ROOTS]
    for top in tops:
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_EXTENSIONS):
                    path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                    if path not in seen:
                        seen.add(path)
                        yield path


def check(root, layering):
    faults = []
    for path in sources(root, layering):
        module = layering.builder(path)
        product = is_product(path)
        test = is_test_file(path)
        if module is None:
            if product:
                faults.append(f"{path}: lies in no library's folder")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        allowed = layering.allowed(module, path, test)
        for match in INCLUDE.finditer(text):
            header = resolve(root, path, match.group(1))
            if header is None:
                continue
            line = text.count("\n", 0, match.start()) + 1
            where = f"{path}:{line}: includes {header}"
            top = header.split("/", 1)[0]
            if product and not test and top in ("Tests", "tools"):
                faults.append(f"{where}: product code of {module} includes {top}/")
                continue
            used = layering.owner(header)
            if used is None:
                if top in PRODUCT_ROOTS:
                    faults.append(f"{where}: {module} includes a header of no library")
            elif used not in allowed:
                kind = "its tests' dependencies" if test else "its dependencies"
                faults.append(f"{where}: {module} may not use {used} (not among {kind})")
            elif product and not test and is_test_file(header):
                faults.append(f"{where}: product code of {module} includes test support of {used}")
    return faults


def main():
    root_default = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=root_default, help="source tree (default: this checkout)")
    parser.add_argument("--layering", help="the configure step's layering.json (default: <build>/layering.json)")
    arguments = parser.parse_args()
    root = os.path.abspath(arguments.root)
    path = arguments.layering
    if path is None:
        build = os.environ.get("TARVO_BUILD_DIR", "build")
        path = os.path.join(build if os.path.isabs(build) else os.path.join(root, build), "layering.json")
    if not os.path.isfile(path):
        print(f"check-layering: {path} not found (configure the build first)", file=sys.stderr)
        return 2
    with open(path) as f:
        layering = Layering(json.load(f))
    faults = check(root, layering)
    for fault in faults:
        print(fault)
    count = sum(1 for _ in sources(root, layering))
    print(f"check-layering: {count} sources, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

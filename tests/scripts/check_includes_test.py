"""scripts/check-includes against a small tree with a known set of wrong includes."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "scripts", "check-includes")
FIXTURE = os.path.join(HERE, "fixtures", "boundaries")

MODULES = "| module | what it holds | uses |\n|---|---|---|\n"
FOLDERS = "| folder | uses |\n|---|---|\n"
THE_FOLDERS = "| `addons/` | engine |\n| `game/` | engine, addons |\n| `app/` | engine, addons, game |"


def run(root, *args):
    return subprocess.run([sys.executable, CHECK, "--root", root, *args],
                          capture_output=True, text=True, check=False)


def marked_lines(root):
    """file:line of every include the fixture marks as one to refuse."""
    marked = set()
    for directory, _, files in os.walk(root):
        for file in files:
            path = os.path.join(directory, file)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    if "include" in line and "// refused" in line:
                        marked.add(f"{os.path.relpath(path, root)}:{number}")
    return marked


class Fixture(unittest.TestCase):
    def test_refuses_exactly_the_marked_includes(self):
        result = run(FIXTURE)
        self.assertEqual(result.returncode, 1, result.stderr)
        reported = {":".join(line.split(":")[:2]) for line in result.stdout.splitlines()}
        self.assertEqual(reported, marked_lines(FIXTURE))
        self.assertIn(f"{len(reported)} include(s) cross a module boundary", result.stderr)

    def test_says_what_the_module_may_use(self):
        out = run(FIXTURE).stdout
        self.assertIn('engine/render/Mesh.h:4: "engine/audio/Clip.h": render may use math, core; not audio', out)
        self.assertIn('game/Play.h:4: "app/Main.h": game may use engine, addons; not app', out)
        self.assertIn("<btBulletDynamicsCommon.h>: Bullet is for the .cpp and detail/ files of physics only", out)

    def test_a_module_sees_what_its_uses_use(self):
        out = run(FIXTURE, "--cmake").stdout
        self.assertIn('set(FF_SEES_engine/nav "engine/math;engine/core;engine/physics;engine/nav")', out)
        self.assertIn('set(FF_USES_engine/nav "physics")', out)
        self.assertIn('set(FF_SEES_game "engine;addons;game")', out)


class Tables(unittest.TestCase):
    def check_table(self, modules, folders=THE_FOLDERS, files=None):
        """Checks a tree made of the two tables and the given files."""
        files = files or {"engine/core/Object.h": '#include "engine/math/Vec.h"\n'}
        readme = MODULES + modules + "\n" + ("" if folders is None else "\n" + FOLDERS + folders + "\n")
        with tempfile.TemporaryDirectory() as root:
            for name in re.findall(r"^\| `(\w+)/`", modules, re.M):
                os.makedirs(os.path.join(root, "engine", name))
            for path, text in {"engine/README.md": readme, **files}.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            return run(root)

    def test_rows_that_do_not_read_are_refused_with_their_line(self):
        math = "| `math/` | numbers | the standard library |"
        cases = [
            ("an arrow down", f"{math}\n| `core/` | objects | math, render |\n| `render/` | meshes | core |",
             THE_FOLDERS, "README.md:4: core uses 'render', which is not a row above it"),
            ("an arrow to itself", f"{math}\n| `core/` | objects | core |", THE_FOLDERS,
             "README.md:4: core uses 'core'"),
            ("an unknown name", f"{math}\n| `core/` | objects | math, sound |", THE_FOLDERS,
             "core uses 'sound'"),
            ("a library without known headers", f"{math}\n| `core/` | objects | math; Zip privately |",
             THE_FOLDERS, "core uses 'Zip' privately"),
            ("a folder arrow down", f"{math}\n| `core/` | objects | math |",
             "| `addons/` | engine |\n| `game/` | engine, app |\n| `app/` | engine, game |",
             "README.md:9: game uses 'app'"),
            ("no folders table", f"{math}\n| `core/` | objects | math |", None,
             "no table with the columns 'folder ... uses'"),
        ]
        for what, modules, folders, message in cases:
            with self.subTest(what):
                result = self.check_table(modules, folders)
                self.assertEqual(result.returncode, 2, result.stdout)
                self.assertIn(message, result.stderr)

    def test_sources_in_a_module_folder_the_table_does_not_list_are_refused(self):
        result = self.check_table("| `math/` | numbers | the standard library |",
                                  files={"engine/extra/Thing.h": "#pragma once\n"})
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("engine/extra/Thing.h:1: engine/extra/ is no module", result.stdout)

    def test_a_clean_tree_passes(self):
        result = self.check_table("| `math/` | numbers | the standard library |\n| `core/` | objects | math |")
        self.assertEqual((result.returncode, result.stdout), (0, ""), result.stderr)


if __name__ == "__main__":
    unittest.main()

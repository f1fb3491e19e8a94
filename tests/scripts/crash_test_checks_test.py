"""The checks scripts/crash-test makes of a save, on saves that are whole, torn or damaged."""

import os
import sqlite3
import sys
import tempfile
import unittest
from importlib.machinery import SourceFileLoader
from pathlib import Path

HERE = os.path.dirname(os.path.abspath(__file__))
crash = SourceFileLoader("crash_test", os.path.join(HERE, "..", "..", "scripts", "crash-test")).load_module()


def make_save(folder, rows, extra_sql=""):
    db = Path(folder) / "prefs.db"
    con = sqlite3.connect(db)
    con.executescript("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
                      "WITHOUT ROWID;" + extra_sql)
    con.executemany("INSERT INTO prefs VALUES(?, ?, ?)", [(k, kind, v) for k, (kind, v) in rows.items()])
    con.commit()
    con.close()
    return db


class CrashTestChecks(unittest.TestCase):
    def test_each_save_is_judged_as_it_is(self):
        prices = crash.saber_prices()
        full = crash.START_CASH
        third = prices[3]
        cases = [
            # name, rows, extra SQL, what the last check saw owned, what is wrong ("" for nothing)
            ("nothing bought", {"Cash": (0, full)}, "", {}, ""),
            ("a whole purchase", {"Cash": (0, full - third), "BuySaber_3": (0, 1), "3": (0, 1)}, "", {}, ""),
            ("balance without ownership", {"Cash": (0, full - third)}, "", {}, "torn purchase"),
            ("ownership without balance", {"Cash": (0, full), "BuySaber_3": (0, 1), "3": (0, 1)}, "", {},
             "torn purchase"),
            ("ownership without its index", {"Cash": (0, full - third), "BuySaber_3": (0, 1)}, "", {},
             "index key"),
            ("a committed purchase lost", {"Cash": (0, full)}, "", {3: 1}, "no longer owned"),
            ("a setting out of its range", {"Music": (0, 7)}, "", {}, "Music is 7"),
            ("a table not ours", {"Cash": (0, full)}, "CREATE TABLE other(x);", {}, "tables"),
        ]
        for name, rows, extra, before, wrong in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                found, problems = crash.read_save(make_save(folder, rows, extra))
                problems += crash.check_state(found, prices, before)[1]
                if wrong:
                    self.assertTrue(any(wrong in p for p in problems), problems)
                else:
                    self.assertEqual(problems, [])

    def test_a_damaged_file_is_found_damaged(self):
        with tempfile.TemporaryDirectory() as folder:
            db = make_save(folder, {f"key{i}": (0, i) for i in range(2000)})
            data = bytearray(db.read_bytes())
            data[4096 * 2:4096 * 2 + 512] = b"\xff" * 512  # a page of the table overwritten
            db.write_bytes(bytes(data))
            _, problems = crash.read_save(db)
            self.assertTrue(problems)


if __name__ == "__main__":
    unittest.main()

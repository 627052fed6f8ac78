#!/usr/bin/env python3
"""The start scripts do nothing they need not do when everything is in place.

    scripts/tests/setup_and_build_test.py

scripts/setup.sh and scripts/build.sh run in a scratch copy with stubs of dpkg-query,
apt-get, sudo and cmake first on PATH; each stub writes its arguments to a log. The
package database is asked once for all packages, and nothing is installed when nothing
is missing; a build tree whose cache holds the build kind's flags is only built, one
without a cache or with other flags is configured first.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parent.parent

# dpkg-query -W with a -f format: one formatted line per known package, in the order the
# database holds them; a package the database does not know goes to standard error and
# makes the exit status 1, as the real one does. STUB_STATUS holds "name=status" pairs
# for packages that are not installed; STUB_UNKNOWN the packages the database lacks.
DPKG_QUERY = r'''#!/usr/bin/env python3
import os, sys
with open(os.environ["STUB_LOG"], "a") as log:
    log.write("dpkg-query " + " ".join(sys.argv[1:]) + "\n")
args = sys.argv[1:]
fmt = "${Package}\t${Status}\n"
names = []
i = 0
while i < len(args):
    a = args[i]
    if a == "-W" or a == "--show":
        pass
    elif a == "-f" or a == "--showformat":
        i += 1
        fmt = args[i]
    elif a.startswith("--showformat="):
        fmt = a.split("=", 1)[1]
    elif a.startswith("-f"):   # -fFORMAT or -f=FORMAT
        fmt = a[3:] if a.startswith("-f=") else a[2:]
    else:
        names.append(a)
    i += 1
fmt = fmt.replace("\\n", "\n").replace("\\t", "\t")
status = dict(p.split("=", 1) for p in os.environ.get("STUB_STATUS", "").split(",") if p)
unknown = set(os.environ.get("STUB_UNKNOWN", "").split(","))
rc = 0
for name in sorted(names):
    if name in unknown:
        sys.stderr.write("dpkg-query: no packages found matching %s\n" % name)
        rc = 1
        continue
    s = status.get(name, "install ok installed")
    abbrev = {"install ok installed": "ii "}.get(s, "rc ")
    sys.stdout.write(fmt.replace("${binary:Package}", name + ":amd64").replace("${Package}", name)
                     .replace("${db:Status-Abbrev}", abbrev).replace("${Status}", s))
sys.exit(rc)
'''

RECORDER = '''#!/bin/sh
echo "{name} $*" >> "$STUB_LOG"
{tail}
'''


class ScratchTree(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="start-scripts-"))
        self.addCleanup(shutil.rmtree, self.root)
        (self.root / "scripts").mkdir()
        for script in ("setup.sh", "build.sh"):
            shutil.copy(SCRIPTS / script, self.root / "scripts" / script)
        self.bin = self.root / "stubs"
        self.bin.mkdir()
        self.stub("dpkg-query", DPKG_QUERY)
        self.stub("apt-get", RECORDER.format(name="apt-get", tail=""))
        self.stub("sudo", RECORDER.format(name="sudo", tail='exec "$@"'))
        self.stub("cmake", RECORDER.format(name="cmake", tail=""))
        self.log = self.root / "calls.log"

    def stub(self, name, text):
        path = self.bin / name
        path.write_text(text)
        path.chmod(0o755)

    def run_script(self, *args, **env):
        environment = dict(os.environ, PATH=f"{self.bin}:{os.environ['PATH']}", STUB_LOG=str(self.log), **env)
        done = subprocess.run(["bash", str(self.root / "scripts" / args[0]), *args[1:]], env=environment,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done

    def calls(self, tool):
        if not self.log.exists():
            return []
        return [line.split(" ", 1)[1] if " " in line else "" for line in self.log.read_text().splitlines()
                if line.split(" ", 1)[0] == tool]


class SetupTest(ScratchTree):
    def test_nothing_missing_asks_once_and_installs_nothing(self):
        done = self.run_script("setup.sh")
        self.assertEqual(len(self.calls("dpkg-query")), 1)
        self.assertEqual(self.calls("apt-get"), [])
        self.assertEqual(self.calls("sudo"), [])
        self.assertEqual(done.stdout, "")

    def test_missing_packages_are_installed_and_only_they(self):
        # unifont was never installed, opencc was removed and only its configuration kept.
        self.run_script("setup.sh", STUB_UNKNOWN="unifont", STUB_STATUS="opencc=deinstall ok config-files")
        self.assertEqual(len(self.calls("dpkg-query")), 1)
        installs = [c for c in self.calls("apt-get") if " install " in f" {c} "]
        self.assertEqual(len(installs), 1)
        named = installs[0].split()
        self.assertIn("unifont", named)
        self.assertIn("opencc", named)
        self.assertNotIn("cmake", named)
        self.assertEqual(len([c for c in self.calls("apt-get") if c.split()[:1] == ["update"] or " update" in c]), 1)


class BuildTest(ScratchTree):
    def cache(self, kind, **entries):
        folder = self.root / "build" / kind
        folder.mkdir(parents=True)
        (folder / "CMakeCache.txt").write_text("".join(f"{k}={v}\n" for k, v in entries.items()))

    def configured(self):
        return [c for c in self.calls("cmake") if c.startswith("-S ")]

    def built(self):
        return [c for c in self.calls("cmake") if c.startswith("--build ")]

    def test_a_tree_with_its_flags_is_only_built(self):
        self.cache("release", **{"CMAKE_BUILD_TYPE:STRING": "Release", "LRT_BUILD_TESTS:BOOL": "OFF"})
        self.run_script("build.sh", "release")
        self.assertEqual(self.configured(), [])
        self.assertEqual(len(self.built()), 1)

    def test_a_tree_without_a_cache_or_with_other_flags_is_configured_first(self):
        cases = {
            "no cache": ("release", None),
            "another build type": ("release", {"CMAKE_BUILD_TYPE:STRING": "Debug", "LRT_BUILD_TESTS:BOOL": "OFF"}),
            "a flag of the kind missing": ("test", {"CMAKE_BUILD_TYPE:STRING": "Debug", "LRT_BUILD_TESTS:BOOL": "ON"}),
            "a flag of the kind turned off": ("bench", {"CMAKE_BUILD_TYPE:STRING": "Release",
                                                        "LRT_BUILD_TESTS:BOOL": "OFF", "LRT_BUILD_BENCH:BOOL": "OFF"}),
        }
        for what, (kind, entries) in cases.items():
            with self.subTest(what):
                shutil.rmtree(self.root / "build", ignore_errors=True)
                self.log.unlink(missing_ok=True)
                if entries is not None:
                    self.cache(kind, **entries)
                self.run_script("build.sh", kind)
                self.assertEqual(len(self.configured()), 1)
                self.assertEqual(len(self.built()), 1)
                self.assertLess(self.calls("cmake").index(self.configured()[0]),
                                self.calls("cmake").index(self.built()[0]))


if __name__ == "__main__":
    sys.exit(unittest.main(verbosity=2))

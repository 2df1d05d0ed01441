"""The scripts that the documents tell a reader to run start as they are written: each
scripts/NAME.sh that README.md, CONTRIBUTING.md or a page in docs/ names can be run as a
command, from a fresh clone as from this checkout (git keeps the run bit)."""

import glob
import os
import re
import subprocess
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = re.compile(r"\bscripts/[\w.-]+\.sh\b")


class ExecutableTest(unittest.TestCase):
    def test_every_script_the_documents_name_is_executable(self):
        documents = [os.path.join(REPO, "README.md"), os.path.join(REPO, "CONTRIBUTING.md")]
        documents += sorted(glob.glob(os.path.join(REPO, "docs", "*.md")))
        named = set()
        for document in documents:
            with open(document) as f:
                named.update(SCRIPT.findall(f.read()))
        self.assertIn("scripts/test.sh", named)
        index = subprocess.run(
            ["git", "-C", REPO, "ls-files", "-s", "--", *sorted(named)],
            capture_output=True,
            text=True,
            check=True,
        ).stdout
        modes = {line.split("\t")[1]: line.split()[0] for line in index.splitlines()}
        self.assertEqual(
            {name: "100755" for name in named},
            {name: modes.get(name) for name in named},
            "git's modes of the scripts the documents name (git update-index --chmod=+x)",
        )


if __name__ == "__main__":
    unittest.main()

"""Fixtures shared by the end-to-end suites."""
import contextlib
import os
import shutil
import tempfile
import unittest

import pytest

import neb

_plain_sub_test = unittest.TestCase.subTest


@contextlib.contextmanager
def _sub_test_naming_its_case(self, *label, **params):
    """unittest's subTest, whose failure names its case under pytest too."""
    with _plain_sub_test(self, *label, **params), neb.naming_case(*label, **params):
        yield


unittest.TestCase.subTest = _sub_test_naming_its_case


@pytest.fixture
def c_drive_tmp_path():
    """A fresh folder on the prefix's C: drive, removed after the test: for
    files a program is to find under C: rather than under Z:, the drive
    that maps the whole Unix tree (pytest's own tmp_path)."""
    folder = tempfile.mkdtemp(prefix="neb-", dir=os.path.join(neb.PREFIX, "drive_c"))
    yield folder
    shutil.rmtree(folder, ignore_errors=True)

#!/usr/bin/env python3
"""Prints the table of every benchmark's goals, as the READMEs quote it."""

from lib.goals import markdown

if __name__ == '__main__':
    print(markdown())

#!/usr/bin/env python3
"""Prints the golden vectors of the server envelope that VxServerWire_test.cpp holds.

An independent model of the request signature and the answer check, written with Python's own JSON
writer (json.dumps) and display text (repr). Run once; the output is pasted into the test.
"""
import hashlib
import json
import re

SIGNING = "tuvora-local-sig!"
CHECK = "TuvoraCheck1"
NONCE = "AbCdEfGhIjKlMnOp"


def alnum(text):
    return re.sub(r"[^A-Za-z0-9]", "", text)


def sha(text):
    return hashlib.sha256(text.encode("utf-8")).hexdigest()


def sign_post(fields):
    return sha(alnum(SIGNING + json.dumps(fields)))[:16]


def sign_get(nonce, items):
    return sha(SIGNING + nonce + "".join(str(i) for i in items))[:16]


def post_check(request, data):
    return alnum(CHECK + request + json.dumps(data).replace(" ", "").lower())


def get_check(request, data):
    return alnum(CHECK + request + str(data).replace(": None", ": null").lower())


def c(text):
    return json.dumps(text)


cases_post = {
    "login": {"user": 88385, "password": "p\u00e4ss w\"rd", "serial": "0000000000000000", "version_build": 2},
    "reals": {"a": 100.0, "b": 0.0001, "c": 1e-05, "d": 1e16, "e": 2.5e-07, "f": 1e15, "g": -0.0, "h": 0.1,
              "i": -1234.5678, "j": 123456789012345680.0},
    "texts": {"t": "tab\tnl\nbs\bff\fdel\x7fnbsp\u00a0zw\u200bemoji\U0001F3B5tag\U000E0001", "l": [[], {}, [None, True, False]]},
}
for name, fields in cases_post.items():
    payload = json.dumps(fields)
    print(f"// {name}")
    print(f"payload {c(payload)}")
    print(f"signature {sign_post(fields)}")

print("// GET signatures")
for items in ([], [7, "tok123"], [12, 3], [1, 23], ["a/b", -1, "\u00e9"]):
    print(f"get {items!r} {sign_get(NONCE, items)}")

R = NONCE + "0123456789abcdef"
reference = {"a": "b c", "n": 100, "f": 100.0, "t": True, "z": None, "l": [None, 1], "u": "\u00e9"}
answers = {
    "reference": reference,
    "mixed": {"Status": 0, "Name": "K\u212Aelvin \u0130stanbul", "quote": "it's", "both": "'\"", "ctl": "\b\f\x7f\u00a0\u200b\U000E0001",
              "note": "x: None", "big": 1e16, "small": 2.5e-07, "neg": -5, "nested": {"x": [1.5, None, False]}},
    "empty": {},
}
for name, data in answers.items():
    print(f"// {name}")
    print(f"post_input {c(post_check(R, data))}")
    print(f"post_digest {sha(post_check(R, data))}")
    print(f"get_input {c(get_check(R, data))}")
    print(f"get_digest {sha(get_check(R, data))}")
    print(f"answer_json {c(json.dumps(data))}")

#!/usr/bin/env python3
"""Writes the settings file corpus beside this script: one good file per model and broken ones.

The bytes are laid out here by hand from the file format (little-endian type number, the
model's payload in its file order, the report text as an archived string in CP949), not by
the program's own writer, so the corpus checks the reader against a second implementation.
Run it again after changing it: python3 tests/data/make_corpus.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def archived(text: bytes) -> bytes:
    n = len(text)
    if n < 0xFF:
        return bytes([n]) + text
    if n < 0xFFFE:
        return b"\xff" + struct.pack("<H", n) + text
    if n < 0xFFFFFFFF:
        return b"\xff\xff\xff" + struct.pack("<I", n) + text
    return b"\xff\xff\xff\xff\xff\xff\xff" + struct.pack("<Q", n) + text


def mzr_a01_payload(ts_contact3: int = 3) -> bytes:
    """MZR-A01, 140 bytes: T/S 1..5 (contact int, reset int, delay double), frequency int,
    phaseCtRatio int, iocrMode int, iocrPickup int, iocrDtTime double, tocrCurve int,
    tocrPickup, tocrTimeDial, tocrDtTime doubles, modbusAddress int, baudRate int."""
    outputs = [(1, 0, 0.5), (2, 1, 0.0), (ts_contact3, 0, 1.25), (0, 0, 0.0), (1, 1, 60.0)]
    payload = b"".join(struct.pack("<iid", c, r, d) for c, r, d in outputs)
    payload += struct.pack("<ii", 0, 400)  # 50 Hz, CT 400 : 5
    payload += struct.pack("<iid", 1, 20, 0.1)  # Inst., 20 A, 0.10 s
    payload += struct.pack("<iddd", 2, 6.5, 0.3, 1.0)  # VI, 6.5 A, dial 0.3, DT 1.00 s
    payload += struct.pack("<ii", 17, 5)  # address 17, 9600 bd
    assert len(payload) == 140
    return payload


A01 = struct.pack("<i", 1)
REPORT = "MZR-A01 feeder 3\r\n각도 30˚\r\n".encode("cp949")
GOOD_A01 = A01 + mzr_a01_payload() + archived(REPORT)

FILES = {
    # Good files.
    "mzr-a01.mzr": GOOD_A01,
    "no-model.mzr": struct.pack("<i", 0),
    "mzr-a01-prefix32.mzr": A01 + mzr_a01_payload() + b"\xff\xff\xff" + struct.pack("<I", 3) + b"abc",
    "mzr-a01-prefix64.mzr": A01 + mzr_a01_payload()
    + b"\xff\xff\xff\xff\xff\xff\xff" + struct.pack("<Q", 3) + b"abc",
    # Broken files.
    "empty.mzr": b"",
    "truncated-type.mzr": GOOD_A01[:2],
    "truncated-payload.mzr": GOOD_A01[: 4 + 96],
    "truncated-before-text.mzr": GOOD_A01[: 4 + 140],
    "truncated-text.mzr": GOOD_A01[: 4 + 140 + 1 + 5],
    "type-42.mzr": struct.pack("<i", 42) + mzr_a01_payload() + archived(b""),
    "type-minus-1.mzr": struct.pack("<i", -1),
    "type-2-unsupported.mzr": struct.pack("<i", 2) + bytes(64),
    "prefix-beyond-file.mzr": A01 + mzr_a01_payload() + b"\xff\xff\xff" + struct.pack("<I", 1 << 30),
    "wide-string.mzr": A01 + mzr_a01_payload() + b"\xff\xfe\xff\x03" + "abc".encode("utf-16-le"),
    "list-index-out-of-range.mzr": A01 + mzr_a01_payload(ts_contact3=9) + archived(b""),
    "trailing-bytes.mzr": GOOD_A01 + b"\x00\x00\x00",
}

if __name__ == "__main__":
    for name, data in FILES.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
    print(f"wrote {len(FILES)} files to {HERE}")

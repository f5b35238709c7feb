"""Names the first difference between two state traces: the pass and the key."""
import json
import sys


def first_difference(expected, actual, path=""):
    if type(expected) is not type(actual):
        return path, expected, actual
    if isinstance(expected, dict):
        for key in sorted(set(expected) | set(actual)):
            if key not in expected or key not in actual:
                return f"{path}.{key}", expected.get(key, "(none)"), actual.get(key, "(none)")
            found = first_difference(expected[key], actual[key], f"{path}.{key}")
            if found:
                return found
        return None
    if isinstance(expected, list):
        for i, (e, a) in enumerate(zip(expected, actual)):
            found = first_difference(e, a, f"{path}[{i}]")
            if found:
                return found
        if len(expected) != len(actual):
            return f"{path} length", len(expected), len(actual)
        return None
    return None if expected == actual else (path, expected, actual)


def main(expected_path, actual_path):
    with open(expected_path) as e, open(actual_path) as a:
        expected_lines, actual_lines = e.readlines(), a.readlines()
    for number, (e, a) in enumerate(zip(expected_lines, actual_lines)):
        if e == a:
            continue
        where, was, now = first_difference(json.loads(e), json.loads(a))
        print(f"pass {number}: {where.lstrip('.')}: expected {was}, got {now}")
        return 1
    if len(expected_lines) != len(actual_lines):
        print(f"expected {len(expected_lines)} lines, got {len(actual_lines)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

"""Outside check of saved-game streams with Python's own pickle module.

pickle_check.py dumps       a JSON record on stdin -> pickle.dumps(record, protocol=4)
pickle_check.py loads FILE  pickle.load of FILE -> the value as JSON
"""
import json
import pickle
import sys


def main():
    if sys.argv[1] == "dumps":
        sys.stdout.buffer.write(pickle.dumps(json.load(sys.stdin), protocol=4))
    else:
        with open(sys.argv[2], "rb") as stream:
            json.dump(pickle.load(stream), sys.stdout, ensure_ascii=False)


main()

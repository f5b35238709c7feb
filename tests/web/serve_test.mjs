// make web-serve: the build's compressed files go to a browser that takes
// them, the plain ones to any other, and nothing outside the page's folder.
//   node serve_test.mjs PAGE_DIR
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {existsSync, readFileSync} from 'node:fs';
import {get} from 'node:http';
import {join} from 'node:path';
import {gunzipSync} from 'node:zlib';
import {pageDir, sourceRoot} from './harness.mjs';

function request(url, headers) {
  return new Promise((done, fail) => {
    get(url, {headers}, (response) => {
      const parts = [];
      response.on('data', (part) => parts.push(part));
      response.on('end', () => done({status: response.statusCode, headers: response.headers, body: Buffer.concat(parts)}));
    }).on('error', fail);
  });
}

test('web-serve sends the compressed files the build wrote', async () => {
  assert.ok(existsSync(join(pageDir, 'files.pack.gz')), 'the build wrote no files.pack.gz');
  const server = spawn('python3', [join(sourceRoot, 'scripts/web_serve.py'), pageDir, '0'], {stdio: ['ignore', 'pipe', 'pipe']});
  try {
    const url = await new Promise((done, fail) => {
      let text = '';
      server.stdout.on('data', (part) => {
        text += part;
        const found = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
        if (found) {
          done(found[0]);
        }
      });
      server.on('exit', (code) => fail(new Error(`web_serve.py ended (${code})`)));
      setTimeout(() => fail(new Error('web_serve.py printed no address')), 20000);
    });
    const plain = readFileSync(join(pageDir, 'files.pack'));
    const zipped = await request(url + 'files.pack', {'Accept-Encoding': 'gzip, deflate'});
    assert.equal(zipped.status, 200);
    assert.equal(zipped.headers['content-encoding'], 'gzip');
    assert.ok(zipped.body.length < plain.length, 'not smaller');
    assert.ok(gunzipSync(zipped.body).equals(plain));
    const asIs = await request(url + 'files.pack', {});
    assert.equal(asIs.headers['content-encoding'], undefined);
    assert.ok(asIs.body.equals(plain));
    const script = await request(url + 'doromoka.js?x=1', {'Accept-Encoding': 'gzip'});
    assert.equal(script.headers['content-type'], 'text/javascript');
    assert.equal((await request(url + '..%2f..%2fetc%2fpasswd', {})).status, 404);
    assert.equal((await request(url + 'files.pack.gz.gz', {'Accept-Encoding': 'gzip'})).status, 404);
  } finally {
    server.kill();
  }
});

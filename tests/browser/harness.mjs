// Serves each shipped snippet as a page of its own and opens it in
// Debian's Chromium, failing the test on any page or console error.
import { chromium } from 'playwright-core';
import { readFileSync, readdirSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const chromiumPath = '/usr/bin/chromium';
export const dataDir = fileURLToPath(new URL('../../data/', import.meta.url));

// Snippet files are code page 936 with CR LF; the first line is the title,
// the rest is what users paste into <body>.
export function snippetCode(file) {
    const text = new TextDecoder('gbk', { fatal: true }).decode(readFileSync(path.join(dataDir, file)));
    const lineEnd = text.indexOf('\r\n');
    if (lineEnd < 0)
        throw new Error(`${file} has no title line`);
    return text.slice(lineEnd + 2);
}

export function snippetFiles() {
    return readdirSync(dataDir, { recursive: true })
        .filter((file) => file.endsWith('.nls'))
        .map((file) => file.split(path.sep).join('/'))
        .sort();
}

// /snippet/<file> is a page holding only that snippet; /all is one page
// holding every snippet; /plain/<name> is an empty page to navigate from.
// Every request is counted, to see reloads.
export async function startServer() {
    const requests = new Map();
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        requests.set(url.pathname, (requests.get(url.pathname) ?? 0) + 1);
        const send = (status, body, headers = {}) => {
            response.writeHead(status, { 'content-type': 'text/html; charset=utf-8', ...headers });
            response.end(body);
        };
        if (url.pathname.startsWith('/snippet/')) {
            let code;
            try {
                code = snippetCode(url.pathname.slice('/snippet/'.length));
            } catch {
                return send(404, 'no such snippet');
            }
            const headers = url.searchParams.has('policy')
                ? { 'permissions-policy': url.searchParams.get('policy') } : {};
            return send(200, `<!doctype html><meta charset=utf-8><body>${code}</body>`, headers);
        }
        if (url.pathname === '/all')
            return send(200, `<!doctype html><meta charset=utf-8><body>${snippetFiles().map(snippetCode).join('\n')}</body>`);
        if (url.pathname.startsWith('/plain/'))
            return send(200, `<!doctype html><meta charset=utf-8><title>plain</title><p>${url.pathname}</p>`);
        send(url.pathname === '/favicon.ico' ? 204 : 404, '');
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const origin = `http://127.0.0.1:${server.address().port}`;
    return {
        origin,
        url: (file, query = '') => `${origin}/snippet/${file}${query}`,
        requestCount: (pathname) => requests.get(pathname) ?? 0,
        close: () => new Promise((resolve) => server.close(resolve)),
    };
}

export async function launchBrowser() {
    // Playwright starts Chromium with a fresh, temporary --user-data-dir.
    return chromium.launch({
        executablePath: chromiumPath,
        headless: true,
        args: [
            '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            // Names never resolve, so nothing leaves this machine.
            '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
        ],
    });
}

// A fresh context for one test. Pages outside the local server (the
// snippets' sample addresses) get a stand-in page. Returns the context and
// the errors that any of its pages reported.
export async function openContext(browser, options = {}) {
    const context = await browser.newContext(options);
    context.setDefaultTimeout(15000);
    const errors = [];
    const watch = (page) => {
        page.on('pageerror', (error) => errors.push(`${page.url()}: ${error.message}`));
        page.on('console', (message) => {
            if (message.type() === 'error')
                errors.push(`${page.url()}: console: ${message.text()}`);
        });
    };
    context.on('page', watch);
    await context.route(/^https?:\/\/(?!127\.0\.0\.1[:/])/, (route) =>
        route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>stand-in</title><p>stand-in' }));
    return { context, errors };
}

// make web-test's closing lines: one line per failed test with its reason, then the counts.
export default async function* summary(source) {
    let passed = 0;
    let failed = 0;
    let skipped = 0;
    for await (const { type, data } of source) {
        // Suites report as tests too; only a suite's own failure (a hook) is counted.
        const suite = data?.details?.type === 'suite';
        if (type === 'test:pass' && !suite) {
            if (data.skip !== undefined || data.todo !== undefined) skipped++;
            else passed++;
        } else if (type === 'test:fail') {
            const error = data.details?.error;
            if (suite && error?.failureType === 'subtestsFailed') continue;
            failed++;
            const reason = String(error?.cause?.message ?? error?.message ?? error).split('\n')[0];
            const file = (data.file || '').replace(/^.*\/tests\/web\//, '');
            yield `web-test: FAILED ${file}: ${data.name}: ${reason}\n`;
        }
    }
    yield `web-test: ${passed} passed, ${failed} failed, ${skipped} skipped\n`;
}
